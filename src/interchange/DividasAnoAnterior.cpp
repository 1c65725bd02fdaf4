/*
 * Carries the debt register of one year's database into the next year's, revaluing each principal
 * on the way. A first pass sums what each old debt still owes; a second walks the old rows in
 * identifier order and skips, refuses or inserts each one. The identifiers and terms of the
 * current year are held in memory and grow with every insert, so an old row is also tested against
 * those brought before it. Reads and writes on the current database go through the caller's
 * transaction, which is neither committed nor rolled back here.
 */
#include "interchange/DividasAnoAnterior.h"

#include "accounting/lancamentos/TabelaElementos.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// Gives a starting balance for each registered debt, even one without movements; the two
// statements below only correct it.
const QString kSqlDividas =
    QStringLiteral("select ID_DIVIDA, VALOR_PRINCIPAL - VALOR_CANCELADO from TBDIVIDACONSOLIDADA");

// The liquidations of what names a debt (negative) and their reversals,
// with the nature that tells whether the journal books them on the debt;
// then the interest entries by the class of their account.
const QString kSqlMovimentosDividas = QStringLiteral(
    "select e.DIVIDACONSOLIDADA, e.NDESP, -l.VALOR from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO "
    "where e.DIVIDACONSOLIDADA is not null "
    "union all select e.DIVIDACONSOLIDADA, e.NDESP, x.VALOR from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = "
    "x.EMPENHO where e.DIVIDACONSOLIDADA is not null "
    "union all select r.DIVIDACONSOLIDADA, r.NDESP, -l.VALOR from TBLIQUIDACAO_RP l join TBRESTOSAPG r on r.NEMP = "
    "l.EMPENHO and r.ANO = l.ANO where r.DIVIDACONSOLIDADA is not null");
// One sum per debt and first character of the account. Characters other than 3 and 4 come back too
// and are dropped by the reader.
const QString kSqlJurosDividas = QStringLiteral(
    "select ID_DIVIDA, substring(CONTABIL_PCASP from 1 for 1), sum(VALOR) from TBJUROS_DIVIDA group by 1, 2");

// VALOR_PRINCIPAL and VALOR_CANCELADO are left out because the new row does not copy them. The
// order by identifier decides which of two old debts with the same term comes: the lower
// identifier is inserted and the other is refused.
const QString kSqlDividasAnteriores = QStringLiteral(
    "select ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, VALOR_ENTE, VALOR_SEGURADO, "
    "VALOR_ACRESCIMOS, INDICE_ATUALIZACAO, FORNECEDOR, NUMERO_PARCELAS, DIA_VENCIMENTO, DESCRICAO, TIPO from "
    "TBDIVIDACONSOLIDADA order by ID_DIVIDA");

// The cancelled amount starts at a fixed 0 because the new principal already has it deducted. With
// 1000 of principal, 200 cancelled and 300 settled, the new row holds 500 and 0; carrying the 200
// along would deduct it twice at the next close.
const QString kSqlInserirDivida = QStringLiteral(
    "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
    "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, "
    "NUMERO_PARCELAS, DIA_VENCIMENTO, DESCRICAO, TIPO) values (:ID_DIVIDA, :UND_GESTORA, :NUMERO, :DATA, :ANO, "
    ":ORIGEM, :CONTABIL_PCASP, :VALOR_PRINCIPAL, :VALOR_ENTE, :VALOR_SEGURADO, :VALOR_ACRESCIMOS, 0, "
    ":INDICE_ATUALIZACAO, :FORNECEDOR, :NUMERO_PARCELAS, :DIA_VENCIMENTO, :DESCRICAO, :TIPO)");

bool existe(db::Database& banco, db::Transaction& t, const QString& sql, const QString& valor)
{
    // The statement must select one count and name its parameter v. It runs in the transaction, so
    // rows registered earlier in it count as existing.
    return banco.value(sql, {{QStringLiteral("v"), valor}}, &t).asInt() > 0;
}

// A term as the messages name it: its number and year, the year once when
// the number already ends with it ("002/2018" of 2018).
QString termo(const QString& numero, const QString& ano)
{
    const QString n = numero.trimmed();
    const QString a = ano.trimmed();
    return n.endsWith(u'/' + a) ? n : n + u'/' + a;
}

// What tells two terms apart: their number and year as registered.
QString chaveTermo(const QString& numero, const QString& ano)
{
    // The line break keeps the two parts from running together. The comparison is on the
    // registered text, so "002/2018" and "002", both of 2018, are two keys although termo shows
    // them alike.
    return numero.trimmed() + u'\n' + ano.trimmed();
}

} // namespace

// The register is read first because the later sums only correct entries that exist. Principal
// 1000 less 100 cancelled gives 900; a settling liquidation of 300 with 50 reversed gives 650;
// interest of 40 in class 3 and 10 in class 4 ends at 680.
std::map<int, Currency> devidoAoFimDoAno(db::Database& banco, int ano, db::Transaction* t)
{
    std::map<int, Currency> r;
    db::Query q(banco, t);
    q.setSql(kSqlDividas);
    for (q.open(); !q.eof(); q.next())
        r[q.field(0).asInt()] = q.field(1).asCurrency();
    q.setSql(kSqlMovimentosDividas);
    for (q.open(); !q.eof(); q.next()) {
        // Looked up with find, not with the index operator, so that a movement naming an
        // unregistered debt creates no entry for it.
        const auto d = r.find(q.field(0).asInt());
        // The statement has already signed the values, negative for liquidations and positive for
        // reversals, so both are simply added.
        if (d != r.end() && liquidacaoAbateDivida(q.field(1).asString(), ano))
            d->second += q.field(2).asCurrency();
    }
    q.setSql(kSqlJurosDividas);
    for (q.open(); !q.eof(); q.next()) {
        const auto d = r.find(q.field(0).asInt());
        const QString classe = q.field(1).asString();
        if (d != r.end() && (classe == u"3" || classe == u"4"))
            d->second += classe == u"3" ? q.field(2).asCurrency() : -q.field(2).asCurrency();
    }
    return r;
}

DividasAnoAnterior trazerDividasAnoAnterior(db::Database& anterior, db::Database& atual, db::Transaction& t,
                                            int anoAnterior)
{
    DividasAnoAnterior r;
    struct Termo {
        QString chave, texto;
    };
    // Each inserted debt joins this map, which is what makes two old debts of one term collide.
    std::map<int, Termo> termosAtuais; // identifier -> term, of the current year
    {
        db::Query q(atual, &t);
        q.setSql(QStringLiteral("select ID_DIVIDA, NUMERO, ANO from TBDIVIDACONSOLIDADA"));
        for (q.open(); !q.eof(); q.next()) {
            termosAtuais[q.field(0).asInt()] = {chaveTermo(q.field(1).asString(), q.field(2).asString()),
                                                termo(q.field(1).asString(), q.field(2).asString())};
            // Identifiers held by a debt of another term enter here too and then also appear in
            // naoTrazidas. A caller linking by identifier has to consult both.
            r.presentes.insert(q.field(0).asInt());
        }
    }
    const QString ano = QString::number(anoAnterior);
    const QString excluir = QStringLiteral(": exclua esse cadastro (Tabelas → Tabelas → \"Dívida Consolidada\") "
                                           "para que a dívida de ") +
                            ano + QStringLiteral(" mantenha o seu identificador");
    // One statement serves all rows; its 17 parameters are bound again for each debt, so nothing
    // stays over from the row before.
    db::Query inserir(atual, &t);
    inserir.setSql(kSqlInserirDivida);
    db::Query q(anterior);
    q.setSql(kSqlDividasAnteriores);
    // Summed once for the whole register, before the rows are opened, instead of once per debt.
    const std::map<int, Currency> devidos = devidoAoFimDoAno(anterior, anoAnterior);
    for (q.open(); !q.eof(); q.next()) {
        const int id = q.field(QStringLiteral("ID_DIVIDA")).asInt();
        const QString codigo = CompletarZeros(id, 4);
        const QString numero = q.field(QStringLiteral("NUMERO")).asString();
        const QString anoTermo = q.field(QStringLiteral("ANO")).asString();
        const Termo seu{chaveTermo(numero, anoTermo), termo(numero, anoTermo)};
        const auto mesmoId = termosAtuais.find(id);
        // Makes a second run harmless: the debt is neither inserted again nor revalued, and does
        // not count in trazidas.
        if (mesmoId != termosAtuais.end() && mesmoId->second.chave == seu.chave)
            continue; // the same debt, brought before or copied with the year
        // Why the debt cannot come, in the order a user mends it; empty when it can.
        const auto motivo = [&]() -> QString {
            // The same term has already left the loop above, so a match here means another debt
            // occupies the identifier.
            if (mesmoId != termosAtuais.end())
                return QStringLiteral("o identificador ") + codigo +
                       QStringLiteral(" já é, neste exercício, da dívida do termo ") + mesmoId->second.texto + excluir;
            // The map is keyed by identifier, so finding a term means walking it.
            for (const auto& [outro, termoAtual] : termosAtuais)
                if (termoAtual.chave == seu.chave)
                    return QStringLiteral("o termo ") + seu.texto +
                           QStringLiteral(" já está cadastrado neste exercício com o identificador ") +
                           CompletarZeros(outro, 4) + excluir;
            const QString credor = q.field(QStringLiteral("FORNECEDOR")).asString().trimmed();
            if (!existe(atual, t, QStringLiteral("select count(*) from TBFORNEC where CPFCNPJ = :v"), credor))
                return QStringLiteral("o credor ") + credor +
                       QStringLiteral(" não está cadastrado neste exercício: importe \"Fornecedores - ") + ano +
                       QStringLiteral("\" (ou cadastre-o em Execução Orçamentária → \"Fornecedores\")");
            const QString unidade = q.field(QStringLiteral("UND_GESTORA")).asString().trimmed();
            if (!existe(atual, t, QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = :v"), unidade))
                return QStringLiteral("a unidade gestora ") + unidade +
                       QStringLiteral(" não está cadastrada neste exercício: cadastre-a em Tabelas → \"Informações "
                                      "da Unidade Gestora\"");
            const QString conta = q.field(QStringLiteral("CONTABIL_PCASP")).asString().trimmed();
            if (!existe(atual, t, QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = :v"), conta))
                return QStringLiteral("a conta PCASP ") + conta +
                       QStringLiteral(" não existe no plano de contas PCASP deste exercício");
            return {};
        }();
        if (!motivo.isEmpty()) {
            // A refusal is recorded and the loop goes on; one debt that cannot come does not hold
            // back the others.
            r.naoTrazidas[id] = {QStringLiteral("Dívida Consolidada ") + codigo + QStringLiteral(" (termo ") +
                                     seu.texto + QStringLiteral(" - ") +
                                     q.field(QStringLiteral("ORIGEM")).asString().trimmed() + u')',
                                 motivo};
            continue;
        }
        const auto devido = devidos.find(id);
        if (devido == devidos.end())
            continue; // registered there after its sums were read: the next run brings it
        // Each name here has to exist both as a column of the old select and as a parameter of the
        // insert; the values pass under the same name.
        for (const char* c : {"UND_GESTORA", "NUMERO", "DATA", "ANO", "ORIGEM", "CONTABIL_PCASP", "VALOR_ENTE",
                              "VALOR_SEGURADO", "VALOR_ACRESCIMOS", "INDICE_ATUALIZACAO", "FORNECEDOR",
                              "NUMERO_PARCELAS", "DIA_VENCIMENTO", "DESCRICAO", "TIPO"})
            inserir.bind(QString::fromLatin1(c), q.field(QString::fromLatin1(c)));
        inserir.bind(QStringLiteral("ID_DIVIDA"), id);
        // A debt settled beyond its balance, say at -50, enters with a principal of zero.
        inserir.bind(QStringLiteral("VALOR_PRINCIPAL"), devido->second < Currency() ? Currency() : devido->second);
        try {
            inserir.exec();
        } catch (const db::DbError& e) {
            // Names the debt that failed and ends the run. Debts inserted before it stay pending
            // in the transaction, for the caller to decide on.
            throw db::DbError(QStringLiteral("A Dívida Consolidada ") + codigo + QStringLiteral(" (termo ") +
                              seu.texto + QStringLiteral(") de ") + ano + QStringLiteral(" não pôde ser trazida: ") +
                              db::motivoFalhaBanco(e, &atual));
        }
        // Registered only after the insert succeeded, so the map and presentes hold no debt that
        // failed to enter.
        termosAtuais[id] = seu;
        r.presentes.insert(id);
        ++r.trazidas;
    }
    return r;
}

} // namespace tavrin
