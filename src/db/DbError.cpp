/*
 * Stores a failure's details, with the message also given to what() as UTF-8, and looks for a
 * status code among all those carried.
 */
#include "db/DbError.h"

namespace tavrin::db {

DbError::DbError(const QString& message, int sqlCode, std::vector<std::intptr_t> codes, const QString& statement)
    : std::runtime_error(message.toStdString()),
      message_(message),
      sqlCode_(sqlCode),
      codes_(std::move(codes)),
      statement_(statement)
{}

bool DbError::hasCode(std::intptr_t code) const
{
    for (auto c : codes_)
        if (c == code)
            return true;
    return false;
}

} // namespace tavrin::db
