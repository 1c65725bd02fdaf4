#pragma once
// The words and codes that unlock protected operations: the audit-log word,
// the chart-of-accounts lock password and the accountant's authorisation
// code of the control-date changes. Each is an installation setting (in
// Config/tavrin.ini, read as secrets: the file is narrowed to its owner)
// whose default keeps the system's own value or rule. They are compared here
// and never written to a log, a message or a caption.
#include <QString>

namespace tavrin {

// Setting "Seguranca/PalavraAuditoria"; default "lavrista".
bool confereAutorizacaoAuditoria(const QString& digitado);
// Setting "Seguranca/SenhaPlanoContas"; without it, five characters built
// from the managing unit's CNPJ (its first five digits).
bool confereSenhaPlanoContas(const QString& digitado, const QString& cnpjEntidade);
// Setting "Seguranca/AutorizacaoContador"; without it, eight characters built
// from the managing unit's CNPJ (its last eight digits), which the
// accountant reads from the unit's registration.
bool confereAutorizacaoContador(const QString& digitado, const QString& cnpjEntidade);

// Equal texts, compared in a time that does not depend on where they differ.
bool textosIguais(const QString& a, const QString& b);

} // namespace tavrin
