#pragma once

#include <QString>

class QXmlStreamReader;

// What is wrong with an XML part, in Chinese with the XML's line (Qt's own texts are English).
namespace XmlProblem {

QString describe(const QXmlStreamReader& xml);

} // namespace XmlProblem
