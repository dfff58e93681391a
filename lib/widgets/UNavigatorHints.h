#pragma once

namespace zdb {
class TDBNavigator;
}

// The navigator's button hints from the language file (section "TDBNavigator").
void TranslateNavigator(zdb::TDBNavigator& navigator);
