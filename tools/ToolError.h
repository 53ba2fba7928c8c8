#pragma once

#include <QString>
#include <stdexcept>

// A failure of the bank tool that stops the command, with a Chinese message for the user. Io
// marks a file that cannot be read or written (exit status 4), BadInput everything the user's
// arguments or files hold (exit status 1).
class ToolError : public std::runtime_error
{
public:
    enum class Kind { BadInput, Io };

    explicit ToolError(const QString& message) : ToolError(Kind::BadInput, message) {}
    ToolError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
    {
    }
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};
