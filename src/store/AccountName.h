#pragma once

#include "base/Error.h"

#include <QString>

namespace store {

// Characters an administrator account name may have at most.
constexpr int kMaxAccountNameLength = 10;

// The rule for the name of a new administrator account, as the settings window and the bank tool
// apply it: one to ten characters (counted as characters, so a character outside the Basic
// Multilingual Plane counts once). Whether the name is taken is the caller's check.
[[nodiscard]] base::Result<void> checkAccountName(const QString& name);

} // namespace store
