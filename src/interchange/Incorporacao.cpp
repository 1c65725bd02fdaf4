/*
 * Clears the rows of incorporated bodies out of a database and later puts back their contracts.
 * excluirDadosIncorporacao takes one group up to December, excluirIncorporacoesDigitadas all
 * incorporated organs up to a given month; both send their statements through
 * ExclusaoIncorporacao, inside the caller's transaction. Their order matters, since many rows are
 * found through others that are deleted further down. Contracts set aside in the caller's vector
 * go to restaurarContratos once their participants exist again. The small functions at the top
 * deal with the group digit that opens a body's numbers, on which the deletion ranges rest.
 */
#include "interchange/Incorporacao.h"

#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"

#include <QRegularExpression>

#include <vector>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

// Puts the group in place of the first character and keeps the next k: "10203" with group 7 and k
// = 4 gives "70203". A shorter text gives a shorter result, and an empty one just the group.
QString substituirDigitoGrupo(QStringView texto, QChar grupo, int k)
{
    return QString(grupo) + texto.mid(1, k).toString();
}

// Moves a number of up to six digits into the group's block: 123 of group 3 becomes 3000123. A
// larger number is taken as already placed, so applying this twice changes nothing. The product is
// made in 64 bits.
qint64 numeroRestosIncorporado(qint64 numero, int grupo)
{
    return numero <= 999999 ? grupo * qint64(1000000) + numero : numero;
}

// Accepts four to six unaccented letters or digits: "AB12" passes, "ABC" does not. Nothing is
// trimmed, so a trailing space makes the code fail.
bool unidadeGestoraIncorporadaValida(const QString& codigo)
{
    static const QRegularExpression formato(u"^[A-Za-z0-9]{4,6}$"_s);
    return formato.match(codigo).hasMatch();
}

// Lists the incorporated organs by group as "3 - name" with their managing unit.
// grupoOrgaoIncorporado reads the group back from that text, so the separator must stay the same
// in both.
std::vector<OrgaoIncorporado> orgaosIncorporados(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(u"select GRUPO_CONT, DESCR, UND_GESTORA from TBORGAO where INCORPORADO = 'S' order by GRUPO_CONT"_s);
    q.open();
    std::vector<OrgaoIncorporado> orgaos;
    for (; !q.eof(); q.next())
        orgaos.push_back(
            {q.field(0).asString() + u" - "_s + q.field(1).asString().trimmed(), q.field(2).asString().trimmed()});
    return orgaos;
}

// Takes the group from a list text: "3 - Saúde" gives 3. "12 - Saúde", "0 - Saúde" and a text
// without the separator give 0, which stands for no group; only one digit fits, as the group is
// the leading digit of the body's numbers.
int grupoOrgaoIncorporado(const QString& texto)
{
    const bool umDigito =
        texto.size() > 1 && texto[0].isDigit() && texto[0] != u'0' && texto.mid(1).startsWith(u" - "_s);
    return umDigito ? texto[0].digitValue() : 0;
}

namespace {

// Serves as select list, insert list and parameter names. excluirLicitacoes pairs values with
// names by position, and restaurarContratos picks the key columns out of it by name.
const QStringList kColunasContrato = {u"NUMERO"_s, u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s, u"FORNECEDOR"_s,
                                      u"DATA"_s,   u"VALOR"_s,     u"OPERADOR"_s, u"DATACAD"_s};

// Runs the statements of one deletion. It keeps only references, so it must not outlive the
// database and transaction it was given.
class ExclusaoIncorporacao {
public:
    ExclusaoIncorporacao(db::Database& banco, db::Transaction& t) : banco_(banco), t_(t) {}

    void executar(const QString& sql, const db::Params& parametros)
    {
        db::Query q(banco_, &t_);
        q.setSql(sql);
        q.bind(parametros);
        q.exec();
    }

    // The rows of the select, read whole before the statements that follow
    // delete what they were chosen by.
    std::vector<std::vector<db::Value>> ler(const QString& sql, const db::Params& parametros)
    {
        // Reads in the same transaction as the deletions, so rows already deleted are not seen.
        db::Query q(banco_, &t_);
        q.setSql(sql);
        q.bind(parametros);
        q.open();
        std::vector<std::vector<db::Value>> linhas;
        // Copied out, because q ends with this call.
        for (const auto& linha : q.rows())
            linhas.push_back(linha);
        return linhas;
    }

    // The appropriations that the "E" and "X" decrees (read before they
    // were deleted) created.
    void excluirDotacoesDecretos(const std::vector<std::vector<db::Value>>& decretos, const QString& ano)
    {
        // The positions follow kColunasDecretoExcluido. Two decrees on the same appropriation do
        // no harm: the second delete finds nothing.
        for (const auto& d : decretos)
            executar(u"delete from TBLOADESPESAS where ORGAO = :orgao and FUNCAO = :funcao "
                     u"and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp "
                     u"and FONTE = :fonte and ANOLOA = :ano"_s,
                     {{u"orgao"_s, d[0]},
                      {u"funcao"_s, d[1]},
                      {u"subfuncao"_s, d[2]},
                      {u"programa"_s, d[3]},
                      {u"acao"_s, d[4]},
                      {u"ndesp"_s, d[5]},
                      {u"fonte"_s, d[6]},
                      {u"ano"_s, ano}});
    }

    // The participants of the procurements with their contracts (which
    // hold them), then the procurements. The contracts are kept in
    // `contratos` when given.
    void excluirLicitacoes(const QString& condicao, const db::Params& parametros,
                           std::vector<ContratoGuardado>* contratos = nullptr)
    {
        for (const auto& l :
             ler(u"select NUMERO, TIPOLICI, UND_GESTORA from TBLicitacao where "_s + condicao + u" order by NUMERO"_s,
                 parametros)) {
            // A procurement is identified by number, type and managing unit together; the number
            // alone would reach contracts of others.
            const db::Params chave = {{u"n"_s, l[0]}, {u"t"_s, l[1]}, {u"u"_s, l[2]}};
            if (contratos)
                for (const auto& c : ler(u"select "_s + kColunasContrato.join(u", "_s) +
                                             u" from TBContrato where LICITACAO = :n and TIPOLICI = :t and "
                                             u"UND_GESTORA = :u order by FORNECEDOR, NUMERO"_s,
                                         chave)) {
                    // Columns are stored with their names, so the contract can be bound straight
                    // to the insert later.
                    ContratoGuardado g;
                    for (qsizetype i = 0; i < kColunasContrato.size(); ++i)
                        g.colunas.emplace_back(kColunasContrato[i], c[static_cast<std::size_t>(i)]);
                    contratos->push_back(std::move(g));
                }
            // By now the contracts have been read, if they were wanted; without a vector they are
            // deleted with no copy kept.
            executar(u"delete from TBContrato where LICITACAO = :n and TIPOLICI = :t and UND_GESTORA = :u"_s, chave);
            executar(u"delete from TBLiciFornec where NUMERO = :n and TIPOLICI = :t and UND_GESTORA = :u"_s, chave);
        }
        // Uses the same condition as the select above, so it removes exactly the procurements
        // whose contracts and participants have just gone.
        executar(u"delete from TBLicitacao where "_s + condicao, parametros);
    }

private:
    db::Database& banco_;
    db::Transaction& t_;
};

// excluirDotacoesDecretos reads these by index, 0 to 6; a change of order here must be made there
// too.
const QString kColunasDecretoExcluido = u"ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"_s;

} // namespace

// Deletes what one incorporated body has in the year, whatever month competencia names. It does
// not touch TBORGAO, so the organ subselect gives the same rows from the first statement to the
// last.
void excluirDadosIncorporacao(db::Database& banco, db::Transaction& transacao, int grupo, const QString& unidadeGestora,
                              const QString& competencia, std::vector<ContratoGuardado>* contratos)
{
    // Emptied first, so that afterwards it holds only the contracts of this deletion.
    if (contratos)
        contratos->clear();
    // competencia is month and year together: "032024" gives the year "2024" and the limit
    // "122024". Compared as text, the month comes first, so the limit takes in every month of that
    // year, 00 included.
    const QString ano = competencia.mid(2, 4);
    const QString c = u"12"_s + ano;
    ExclusaoIncorporacao e(banco, transacao);
    // The same :g is bound as a number here but as text for TBOBRA below, where it is compared
    // with a character.
    const db::Params doGrupo = {{u"c"_s, c}, {u"g"_s, qint64(grupo)}};
    // The group's block of commitment numbers, both ends included: for group 3, 3000000 to
    // 3999999. The product is made in 64 bits.
    const db::Params empenhos = {
        {u"c"_s, c}, {u"a"_s, qint64(grupo) * 1000000}, {u"b"_s, qint64(grupo) * 1000000 + 999999}};
    // Assets have a smaller block: for group 3, 30000 to 39999.
    const db::Params bens = {{u"c"_s, c}, {u"a"_s, qint64(grupo) * 10000}, {u"b"_s, qint64(grupo) * 10000 + 9999}};
    const db::Params unidade = {{u"c"_s, c}, {u"u"_s, unidadeGestora}};
    // The body is its work group: its organs, the accounts filed under the
    // group (whatever their code: the chart window numbers accounts from 1,
    // the import places the body's in its block and files them under the
    // group), and the rows that name them.
    const QString dosOrgaos = u"(select CODIGO from TBORGAO where INCORPORADO = 'S' and GRUPO_CONT = :g)"_s;
    const QString dasContas = u"(select CODIGO from TBPCONTAS where GRUPO_CONTA = :g)"_s;

    // Has no group filter: suppliers of any body dated December go back to January, "122024"
    // becoming "012024".
    e.executar(u"update TBFORNEC set MMAA = :janeiro where MMAA >= :c"_s,
               {{u"janeiro"_s, QString(u"01"_s + ano)}, {u"c"_s, c}});
    // Found through the accounts, so it has to run before TBPCONTAS loses them.
    e.executar(u"delete from TBCONCILIACAO where MMAA <= :c and PCONTAS in "_s + dasContas, doGrupo);
    // The cash of the body (not month 00): what moves its accounts, its
    // opening and monthly entries (whose TPLANCAMENTO is the work group),
    // and the payments of its commitments and of its restos a pagar, which
    // must go before the commitments and restos they name.
    e.executar(u"delete from TBCAIXA x where substring(x.MMAA from 1 for 2) <> '00' and x.MMAA <= :c and ("
               u"x.CODCONTA in "_s +
                   dasContas + u" or x.CHAVE in "_s + dasContas +
                   u" or (x.RD in (0, 4) and x.TPLANCAMENTO = :g) or x.NEMP between :a and :b"
                   u" or exists (select 1 from TBRESTOSAPG r where r.NEMP = x.NEMP_RP and r.ANO = x.ANO_RP"
                   u" and r.ORGAO in "_s +
                   dosOrgaos + u"))"_s,
               {{u"c"_s, c},
                {u"g"_s, qint64(grupo)},
                {u"a"_s, qint64(grupo) * 1000000},
                {u"b"_s, qint64(grupo) * 1000000 + 999999}});
    e.executar(u"delete from TBCANCEL_RESTOS where MMAA <= :c and ORGAO in "_s + dosOrgaos, doGrupo);
    e.executar(u"delete from TBLIQUIDACAO_RP l where MMAA <= :c and "_s + restoDosOrgaos(dosOrgaos), doGrupo);
    // Only after the cash deletion, which finds payments of restos through these rows.
    e.executar(u"delete from TBRESTOSAPG where MMAA <= :c and ORGAO in "_s + dosOrgaos, doGrupo);
    // Table names cannot be bound as parameters, so they are put into the text. All three name a
    // commitment, and go before TBEMPENHO.
    for (const char16_t* tabela : {u"TBESTORNOLIQ", u"TBLIQUIDACAO", u"TBESTORNOEMP"})
        e.executar(u"delete from %1 where MMAA <= :c and EMPENHO between :a and :b"_s.arg(QString::fromUtf16(tabela)),
                   empenhos);
    e.executar(u"delete from TBEMPENHO where MMAA <= :c and NEMP between :a and :b"_s, empenhos);
    // Works are recognised by the first character of their number, which can match only a group of
    // one digit.
    e.executar(u"delete from TBOBRA where MMAA <= :c and substring(NUMERO from 1 for 1) = :g"_s,
               {{u"c"_s, c}, {u"g"_s, QString::number(grupo)}});
    e.executar(u"delete from TBBENS where MMAA <= :c and CODIGO between :a and :b"_s, bens);
    e.excluirLicitacoes(u"MMAA <= :c and UND_GESTORA = :u"_s, unidade, contratos);

    // The accounts of the group, with their sources and revenue links. An
    // account that the previous year's movements or a retention unit still
    // names stays, and so do those rows: no file of the body brings them
    // back.
    const QString contasGrupo = u"select CODIGO from TBPCONTAS where MMAA <= :c and GRUPO_CONTA = :g"_s;
    // Both links are chosen by reading TBPCONTAS, so they go before the accounts themselves.
    e.executar(u"delete from TBTPPAGO where PCONTAS in ("_s + contasGrupo + u")"_s, doGrupo);
    e.executar(u"delete from TBRECEITACONTA where CONTA in ("_s + contasGrupo + u")"_s, doGrupo);
    e.executar(u"delete from TBPCONTAS p where MMAA <= :c and GRUPO_CONTA = :g "
               u"and not exists (select 1 from TBMOVEXERCANT m where m.PCONTAS = p.CODIGO) "
               u"and not exists (select 1 from TBRETENCAO_UG r where r.PCONTAS = p.CODIGO)"_s,
               doGrupo);

    e.executar(u"delete from TBREMANEJAMENTO where MMAA <= :c and ORGAO in "_s + dosOrgaos, doGrupo);
    // Read now because the next statement deletes the decrees. Only types E and X are read, while
    // the delete takes every type: appropriations touched by other decrees stay.
    const auto decretos = e.ler(u"select %1 from TBDECRETO where MMAA <= :c and (TIPO = 'E' or TIPO = 'X') "
                                u"and ORGAO in "_s.arg(kColunasDecretoExcluido) +
                                    dosOrgaos,
                                doGrupo);
    e.executar(u"delete from TBDECRETO where MMAA <= :c and ORGAO in "_s + dosOrgaos, doGrupo);
    e.excluirDotacoesDecretos(decretos, ano);
}

// Deletes the rows of all incorporated organs at once, up to the month of competencia itself and
// not December. Rows are found by organ instead of by number block, and the accounts in TBPCONTAS
// are kept.
void excluirIncorporacoesDigitadas(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                                   std::vector<ContratoGuardado>* contratos)
{
    if (contratos)
        contratos->clear();
    const QString ano = competencia.mid(2, 4);
    ExclusaoIncorporacao e(banco, transacao);
    // With "062024" the statements below reach months 00 to 06 of the year.
    const db::Params comp = {{u"c"_s, competencia}};
    const QString orgaos = u"(select CODIGO from TBORGAO where INCORPORADO = 'S')"_s;
    const QString contas =
        u"(select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where INCORPORADO = 'S'))"_s;
    // The %1 completes a column name: "OBRA" makes the subselect read NUMEROOBRA and "BENS" makes
    // it read NUMEROBENS.
    const QString empenhos = u"(select NUMERO%1 from TBEMPENHO where MMAA <= :c and ORGAO in "_s + orgaos + u")"_s;

    // Every supplier from the competência on, of any body, as the keyed-in
    // import expects them.
    e.executar(u"update TBFORNEC set MMAA = :janeiro where MMAA >= :c"_s,
               {{u"janeiro"_s, QString(u"01"_s + ano)}, {u"c"_s, competencia}});
    e.executar(u"delete from TBCONCILIACAO where MMAA <= :c and PCONTAS in "_s + contas, comp);
    // Month 00 is not spared here, unlike in the deletion by group.
    e.executar(u"delete from TBCAIXA where MMAA <= :c and (CODCONTA in "_s + contas + u" or CHAVE in "_s + contas +
                   u")"_s,
               comp);
    e.executar(u"delete from TBCANCEL_RESTOS where MMAA <= :c and ORGAO in "_s + orgaos, comp);
    e.executar(u"delete from TBLIQUIDACAO_RP l where MMAA <= :c and "_s + restoDosOrgaos(orgaos), comp);
    // These tables carry the organ themselves, so no number range is needed.
    for (const char16_t* tabela : {u"TBRESTOSAPG", u"TBESTORNOLIQ", u"TBLIQUIDACAO", u"TBESTORNOEMP"})
        e.executar(u"delete from %1 where MMAA <= :c and ORGAO in "_s.arg(QString::fromUtf16(tabela)) + orgaos, comp);
    // Works and assets are found through the commitments: before these go.
    e.executar(u"delete from TBOBRA where MMAA <= :c and NUMERO in "_s + empenhos.arg(u"OBRA"_s), comp);
    e.executar(u"delete from TBBENS where MMAA <= :c and CODIGO in "_s + empenhos.arg(u"BENS"_s), comp);
    // Last of the commitment group, as the works and assets above were looked up in it.
    e.executar(u"delete from TBEMPENHO where MMAA <= :c and ORGAO in "_s + orgaos, comp);
    e.excluirLicitacoes(u"MMAA <= :c and UND_GESTORA in "_s + kUnidadesIncorporadas, comp, contratos);
    e.executar(u"delete from TBREMANEJAMENTO where MMAA <= :c and ORGAO in "_s + orgaos, comp);
    // As in the deletion by group, the keys are taken before the decrees go and used after.
    const auto decretos =
        e.ler(u"select %1 from TBDECRETO where MMAA <= :c and ORGAO in "_s.arg(kColunasDecretoExcluido) + orgaos +
                  u" and (TIPO = 'E' or TIPO = 'X')"_s,
              comp);
    e.executar(u"delete from TBDECRETO where MMAA <= :c and ORGAO in "_s + orgaos, comp);
    e.excluirDotacoesDecretos(decretos, ano);
}

// Puts back the contracts set aside by a deletion and answers how many were inserted. It has to
// run after the procurement participants have been written again, because a contract without its
// participant is left out.
int restaurarContratos(db::Database& banco, db::Transaction& transacao, const std::vector<ContratoGuardado>& contratos)
{
    QStringList marcas;
    for (const QString& c : kColunasContrato)
        marcas << u":"_s + c;
    db::Query conferir(banco, &transacao);
    // Firebird's RDB$DATABASE has a single row, so this gives one row with two counts: the
    // participant and the contract itself.
    conferir.setSql(u"select (select count(*) from TBLiciFornec where NUMERO = :LICITACAO and TIPOLICI = :TIPOLICI "
                    u"and UND_GESTORA = :UND_GESTORA and FORNECEDOR = :FORNECEDOR), (select count(*) from TBContrato "
                    u"where NUMERO = :NUMERO and LICITACAO = :LICITACAO and TIPOLICI = :TIPOLICI and UND_GESTORA = "
                    u":UND_GESTORA and FORNECEDOR = :FORNECEDOR) from RDB$DATABASE"_s);
    // Prepared once and bound anew for each contract; the parameter names are the column names
    // stored with it.
    db::Query inserir(banco, &transacao);
    inserir.setSql(
        u"insert into TBContrato (%1) values (%2)"_s.arg(kColunasContrato.join(u", "_s), marcas.join(u", "_s)));
    int restaurados = 0;
    for (const ContratoGuardado& c : contratos) {
        // Dropping these four of the nine columns leaves the five the check uses. A column added
        // to kColunasContrato must be dropped here too, or be used in the check.
        db::Params chave;
        for (const auto& [nome, valor] : c.colunas)
            if (nome != u"DATA"_s && nome != u"VALOR"_s && nome != u"OPERADOR"_s && nome != u"DATACAD"_s)
                chave.emplace_back(nome, valor);
        conferir.bind(chave);
        conferir.open();
        const bool participante = conferir.field(0).asInteger() > 0;
        const bool presente = conferir.field(1).asInteger() > 0;
        // Closed before the next turn binds and opens it again.
        conferir.close();
        // A contract already there is not doubled. As the check runs in the same transaction, this
        // also covers one that appears twice in the list.
        if (!participante || presente)
            continue;
        inserir.bind(c.colunas);
        inserir.exec();
        ++restaurados;
    }
    return restaurados;
}

} // namespace tavrin::intercambio
