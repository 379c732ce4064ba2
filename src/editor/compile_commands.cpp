#include "editor/compile_commands.h"

#include "editor/form_compile_host.h"

namespace t7366 {

CompileOutcome CompileForm(MainForm& form, bool listing, const CompileOptions& options) {
  FormCompileHost host(form);
  return CompileTestSet(host, listing, options);
}

void ConnectCompiler(MainForm& form) {
  form.compile_test_set = [&form](bool listing) { CompileForm(form, listing); };
}

}  // namespace t7366
