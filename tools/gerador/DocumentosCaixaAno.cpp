/*
 * Works out the counterparty document and cheque number of cash rows from values the caller
 * already holds, so the same input and model give the same answer again. The two counterparty
 * functions choose, by revenue prefix or extra-budget account, among the model's fixed payers, the
 * city and a person or firm picked by remainder. One update over TBCAIXA fills in the texts still
 * null, so it has to follow the inserts.
 */
#include "DocumentosCaixaAno.h"

#include "core/Funcoes.h"
#include "db/Database.h"

namespace tavrin::gerador {

namespace {

// One of the year's people and firms, by a number the row already holds.
const Credor& pessoaOuFirma(const ModeloAno& m, std::int64_t n)
{
    // The modulus below would be zero with a single creditor. Otherwise entry 0 is skipped: with 5
    // creditors, n = 7 gives 1 + 7 % 4, entry 4.
    if (m.credores.size() < 2)
        return m.credores.front();
    return m.credores[std::size_t(1 + n % std::int64_t(m.credores.size() - 1))];
}

} // namespace

QString contribuinteDaReceita(const ModeloAno& m, const QString& receita, std::int64_t codigo)
{
    const QString r = receita.trimmed();
    // The FUNDEB's money comes from the state's fund but for the Union's complement to it.
    if (r.startsWith(u"17515002"))
        return m.pagadores.uniao.doc;
    // Tested after 17515002, whose third digit, 5, would give the state here.
    if (r.startsWith(u"17") || r.startsWith(u"24")) {
        const QChar origem = r.size() > 2 ? r[2] : QChar(u'1');
        return origem == u'2' || origem == u'5' ? m.pagadores.estado.doc : m.pagadores.uniao.doc;
    }
    if (r.startsWith(u"13") || r.startsWith(u"21"))
        return m.pagadores.banco.doc;
    if (r.startsWith(u"12") || r.startsWith(u"72") || r.startsWith(u"1113"))
        return m.cnpjEntidade;
    // The compensation between the pension regimes comes from the general regime's.
    if (r.startsWith(u"199"))
        return m.pagadores.inss.doc;
    return pessoaOuFirma(m, codigo).doc;
}

QString credorDoRecolhimento(const ModeloAno& m, int conta, const QString& depositante)
{
    if (conta == m.contaINSS)
        return m.pagadores.inss.doc;
    if (conta == m.contaRPPS) {
        const auto instituto = m.credorDaUg.find(QStringLiteral("401001"));
        return instituto != m.credorDaUg.end() ? instituto->second.doc : m.cnpjEntidade;
    }
    if (conta == m.contaDepositos)
        return depositante.isEmpty() ? pessoaOuFirma(m, 0).doc : depositante;
    return m.cnpjEntidade;
}

void escreverTextosDaTesouraria(db::Database& banco, db::Transaction& t)
{
    banco.execute(QStringLiteral(R"(
update TBCAIXA set DOC_DEBAUT = coalesce(DOC_DEBAUT, ''), COMPLEMENTO = coalesce(COMPLEMENTO, ''),
       DOC = iif((RD = 1 and OE = 1) or RD = 3, coalesce(DOC, ''), DOC),
       CHEQUE = iif(OE = 2 or RD = 3, coalesce(CHEQUE, ''), CHEQUE)
 where RETENCAO = 'N' and (RD in (1, 3) or (RD = 2 and OE = 2 and NEMP_RP is null)))"),
                  {}, &t);
}

QString chequeDoMovimento(std::int64_t codigo)
{
    // Never 000000: 0 gives 000001, 999998 gives 999999, and 999999 starts over at 000001.
    return CompletarZeros(codigo % 999999 + 1, 6);
}

} // namespace tavrin::gerador
