// The main window: its creation handler empties the caption and writes the
// result file.
#ifndef VARNO_APP_FORM1_H_
#define VARNO_APP_FORM1_H_

#include "app/form.h"

namespace varno {

class TForm1 : public TForm {
 public:
  void BuildComponents() override;
  void OnCreate() override { FormCreate(this); }
  void FormCreate(QObject* sender);
};

extern TForm1* Form1;

}  // namespace varno

#endif  // VARNO_APP_FORM1_H_
