// PLACEHOLDER: the writer is being built; it only creates the file.
#include "io/result_writer.h"

#include "io/text_file.h"

namespace varno {

void WriteResults() {
  OutputFile file;
  file.Create(kResultFileName);
  file.Close();
}

}  // namespace varno
