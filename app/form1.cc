/*
 * Sets the main window's caption and size; its creation handler then clears the caption and writes
 * the results.
 */
#include "app/form1.h"

#include "io/result_writer.h"

namespace varno {

TForm1* Form1 = nullptr;

void TForm1::BuildComponents() {
  SetCaption(QStringLiteral("Varno"));
  resize(811, 427);
}

void TForm1::FormCreate(QObject*) {
  SetCaption(QString());
  WriteResults();
}

}  // namespace varno
