#pragma once

#include <QString>
#include <stdexcept>

// A failure of the bank tool that stops the command, with a Chinese message for the user.
class ToolError : public std::runtime_error
{
public:
    explicit ToolError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
