#include "treasury/ClassificacaoMovimento.h"

namespace tavrin {

bool entraNoBanco(const MovimentoCaixa& m)
{
    return (m.oe == 2 && m.tpLancamento == 1) || (m.oe == 1 && m.tpLancamento == 1 && m.tipoLanRec == 1) ||
           (m.oe == 1 && m.tpLancamento == 2 && m.tipoLanRec > 1);
}

LancamentoRazao classificarMovimento(const MovimentoCaixa& m, int conta, VisaoRazao visao)
{
    const bool entrada = m.tpLancamento == 1;
    if (visao == VisaoRazao::Extra) {
        // Withheld amounts are credits of the extra-budget account, payments to the beneficiary debits.
        if (m.dcMais)
            return {false, entrada ? m.valor : -m.valor};
        return {true, entrada ? m.valor : -m.valor};
    }
    // A transfer by its direction, whatever its kind; from the account to itself it counts as outgoing.
    if (m.rd == 3 && m.codConta == conta)
        return {false, m.valor};
    if (m.rd == 3 && m.chave == conta)
        return {true, m.valor};
    const bool pagamentoEmpenho = m.rd == 2 && (m.oe == 1 || (m.oe == 2 && m.temNempRp));
    if (visao == VisaoRazao::Orcamentario && pagamentoEmpenho) {
        // The budget charge: the gross amount leaves; a "+" row of a payment is its withholding coming back.
        if (!m.dcMais)
            return {false, entrada ? m.vlEmp : -m.vlEmp};
        return {true, entrada ? m.valor : -m.valor};
    }
    if (!m.dcMais)
        return {false, entrada ? m.valor : -m.valor};
    return {true, entraNoBanco(m) ? m.valor : -m.valor};
}

QString chequeOuDocumento(const QString& cheque, const QString& docDebAut, VisaoRazao visao)
{
    const QString c = cheque.trimmed();
    const bool semCheque = c.isEmpty() || (visao != VisaoRazao::Orcamentario && c == QLatin1String("000000"));
    return semCheque ? docDebAut.trimmed() : c;
}

} // namespace tavrin
