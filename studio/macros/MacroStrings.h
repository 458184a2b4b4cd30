// Texts of the macro tools in the studio's string table.
#pragma once

namespace quintar {
void RegisterMacroStrings();
} // namespace quintar
