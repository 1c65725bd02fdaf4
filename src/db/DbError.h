#pragma once
// The exception every database failure becomes. It carries the server's
// message text, the SQLCODE and the Firebird status codes, so callers can
// tell a refusal because the row is referenced (foreign key) from a
// duplicate key and report each in their own words:
//   try { ds.applyUpdates(); }
//   catch (const tavrin::db::DbError& e) { if (e.isForeignKey()) ...; }
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavrin::db {

// The text put before the server's own when a lock wait ran out.
inline const QString kMsgTempoEsperaEsgotado =
    QStringLiteral("O registro está em uso por outro usuário e o tempo de espera se esgotou. Tente novamente.");

class DbError : public std::runtime_error {
public:
    // Firebird status codes the program tests for.
    static constexpr std::intptr_t kForeignKey = 335544466;     // isc_foreign_key
    static constexpr std::intptr_t kUniqueKey = 335544665;      // isc_unique_key_violation
    static constexpr std::intptr_t kNoDuplicate = 335544349;    // isc_no_dup
    static constexpr std::intptr_t kLockConflict = 335544345;   // isc_lock_conflict
    static constexpr std::intptr_t kUpdateConflict = 335544336; // isc_deadlock
    static constexpr std::intptr_t kLockTimeout = 335544510;    // isc_lock_timeout
    // Our own code for a row that an update or delete no longer found as it
    // was read (changed or deleted by another user meanwhile).
    static constexpr std::intptr_t kRowChanged = -1;

    DbError(const QString& message, int sqlCode = 0, std::vector<std::intptr_t> codes = {},
            const QString& statement = {});

    const QString& message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    // The first status code (the GDS code); 0 when none.
    std::intptr_t gdsCode() const { return codes_.empty() ? 0 : codes_.front(); }
    const std::vector<std::intptr_t>& codes() const { return codes_; }
    bool hasCode(std::intptr_t code) const;
    // The SQL text that failed (scripts and apply), when known.
    const QString& statement() const { return statement_; }

    bool isForeignKey() const { return hasCode(kForeignKey); }
    bool isUniqueKey() const { return hasCode(kUniqueKey) || hasCode(kNoDuplicate); }
    bool isRowChanged() const { return hasCode(kRowChanged); }
    // Another transaction held the row longer than the lock wait allowed.
    bool isLockTimeout() const { return hasCode(kLockTimeout); }

private:
    QString message_;
    int sqlCode_;
    std::vector<std::intptr_t> codes_;
    QString statement_;
};

} // namespace tavrin::db
