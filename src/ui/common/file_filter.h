// The file dialog filter of the core in the toolkit's form.
#pragma once

#include <QString>
#include <string_view>

namespace t7366::ui {

// "Name|pattern|Name|pattern" becomes "Name (pattern);;Name (pattern)";
// patterns match in any letter case and "*.*" matches every file.
QString QtFileFilter(std::string_view filter);

}  // namespace t7366::ui
