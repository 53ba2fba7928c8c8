#pragma once

#include <QString>

// The texts the account and password panels show.
namespace AccountTexts {

inline const QString kGuest = QStringLiteral("Guest");
inline const QString kNameHint = QStringLiteral("点击此处输入新增用户名");

// The level of option button 0, 1 or 2 of the add and level tabs: "一般用户", "操作员",
// "管理员".
QString levelName(int option);

// Label of the delete tab for the chosen account.
QString deleteDescription(const QString& name, const QString& faculty);
// Label of the level tab for the chosen account.
QString levelDescription(const QString& name, const QString& faculty);

// The question before an account is added.
QString addQuestion(const QString& name, const QString& level);
// The report after an account was added with equal password entries. The password itself is
// never shown: "******" stands for it, "空" for an empty one.
QString addedReport(const QString& name, const QString& level, const QString& password);

} // namespace AccountTexts
