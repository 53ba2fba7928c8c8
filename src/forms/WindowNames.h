#pragma once

#include <QLatin1StringView>

// The names the windows are registered, shown and hidden by: the design names of the forms. Every
// call to the WindowRegistry names a window through these, so a misspelt name does not build.
namespace WindowNames {

inline constexpr QLatin1StringView kStart{"Frm_Start"};
inline constexpr QLatin1StringView kIndex{"Frm_Index"};
inline constexpr QLatin1StringView kMima{"Frm_mima"};
inline constexpr QLatin1StringView kExam{"Frm_Exam"};
inline constexpr QLatin1StringView kBasic{"Frm_Basic"};
inline constexpr QLatin1StringView kAnswer{"Frm_Answer"};
inline constexpr QLatin1StringView kSetting{"Frm_Setting"};
inline constexpr QLatin1StringView kPaper{"Frm_Paper"};
inline constexpr QLatin1StringView kAccess{"Frm_Access"};
inline constexpr QLatin1StringView kEdit{"Frm_Edit"};

} // namespace WindowNames
