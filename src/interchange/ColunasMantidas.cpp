/*
 * Carries data that the interchange files lack across a month's deletion and import, holding it in
 * memory in a ColunasMantidas. ler() takes its list of tables from tabelasComColunas(), works out
 * for each which columns the file leaves out, and selects the key followed by those columns.
 * restaurar() later turns each kept row into an update by key, then replaces the contracts of the
 * participants that are present again. ler() must therefore run while the old rows still exist,
 * and restaurar() once the new ones are stored. The two share the column order fixed in ler(), on
 * which the positional parameters depend.
 */
#include "interchange/ColunasMantidas.h"

#include "db/Catalogo.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

// The tables whose rows the deletion takes and the files bring back under
// the same key (the works and the accounts are not deleted: their readers
// match them in place). The movements renumbered by the receiving database (cash,
// reconciliations, reversals, liquidations, reallocations) are found by no
// key of the sender and are not among them; their links come back by
// matching (VinculosImportacao).
struct TabelaComColunas {
    // The name of the interchange record, whose fields tell which columns the file carries.
    const char16_t* arquivo;
    // The database table that is read and updated.
    const char16_t* tabela;
    // Selected ahead of the kept columns, so restaurar() finds its values at the start of each
    // row.
    QStringList chave;
    QString condicao; // the rows the deletion takes (:comp, :ano)
};

const std::vector<TabelaComColunas>& tabelasComColunas()
{
    static const std::vector<TabelaComColunas> t = {
        {u"CONTABIL", u"TBCONTABIL", {u"CODCONTA"_s}, u"MMAA = :comp"_s},
        {u"CONTABILRPPS", u"TBCONTABILRPPS", {u"CODCONTA"_s}, u"MMAA = :comp"_s},
        {u"EMPENHO", u"TBEMPENHO", {u"NEMP"_s}, u"MMAA = :comp"_s},
        {u"RESTOSAPG", u"TBRESTOSAPG", {u"NEMP"_s, u"ANO"_s}, u"MMAA = :comp"_s},
        {u"CANCELRESTOS", u"TBCANCEL_RESTOS", {u"NUMERO_EST"_s}, u"MMAA = :comp"_s},
        // The appropriations of the competência's "E" and "X" decrees.
        {u"LOADESPESA",
         u"TBLOADESPESAS",
         {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"NDESP"_s, u"FONTE"_s, u"ANOLOA"_s},
         u"ANOLOA = :ano and exists (select 1 from TBDECRETO d where d.MMAA = :comp and d.TIPO in ('E', 'X') "
         u"and d.ORGAO = TBLOADESPESAS.ORGAO and d.FUNCAO = TBLOADESPESAS.FUNCAO "
         u"and d.SUBFUNCAO = TBLOADESPESAS.SUBFUNCAO and d.PROGRAMA = TBLOADESPESAS.PROGRAMA "
         u"and d.ACAO = TBLOADESPESAS.ACAO and d.NDESP = TBLOADESPESAS.NDESP "
         u"and d.FONTE = TBLOADESPESAS.FONTE)"_s},
    };
    return t;
}

// The participants of the competência's procurements, by the columns their
// contracts name them with.
const QString kCondicaoContratos =
    u"exists (select 1 from TBLICITACAO l where l.MMAA = :comp and l.NUMERO = TBCONTRATO.LICITACAO "
    u"and l.TIPOLICI = TBCONTRATO.TIPOLICI and l.UND_GESTORA = TBCONTRATO.UND_GESTORA)"_s;
// The same order as the columns ler() selects for a participant (NUMERO there is LICITACAO here):
// the two are paired by position, in the delete and in the comparison of keys.
const QStringList kParticipanteContrato = {u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s, u"FORNECEDOR"_s};

// Computed columns are left out because the result feeds update and insert statements, which
// cannot assign them.
QStringList colunasGravadas(db::Database& banco, db::Transaction& t, const QString& tabela)
{
    QStringList colunas;
    for (const db::ColunaTabela& c : db::colunasTabela(banco, tabela, &t))
        if (!c.calculada)
            colunas << c.nome;
    return colunas;
}

// For the key NEMP, ANO this gives "NEMP = ? and ANO = ?"; values are bound in the order of
// `colunas`.
QString igualdades(const QStringList& colunas, const QString& prefixo = {})
{
    QStringList partes;
    for (const QString& c : colunas)
        partes << prefixo + c + u" = ?"_s;
    return partes.join(u" and "_s);
}

// Joins the first n values, trimmed so that blank padding does not tell two equal keys apart. The
// separator keeps "1","23" from reading the same as "12","3".
QString chaveTexto(const std::vector<db::Value>& linha, std::size_t n)
{
    QStringList partes;
    for (std::size_t i = 0; i < n; ++i)
        partes << linha[i].asString().trimmed();
    return partes.join(u'\x1f');
}

} // namespace

// Names are compared exactly, case included. An `arquivo` outside the interchange set ends in the
// std::out_of_range of tabelaIntercambio.
QStringList ColunasMantidas::colunasForaDoArquivo(db::Database& banco, db::Transaction& transacao,
                                                  const QString& arquivo, const QString& tabela)
{
    QSet<QString> noArquivo;
    for (const CampoIntercambio& c : tabelaIntercambio(arquivo).campos)
        noArquivo.insert(QString::fromLatin1(c.nome));
    QStringList fora;
    for (const QString& c : colunasGravadas(banco, transacao, tabela))
        if (!noArquivo.contains(c))
            fora << c;
    return fora;
}

ColunasMantidas ColunasMantidas::ler(db::Database& banco, db::Transaction& transacao, const QString& competencia)
{
    // The year is what follows the two digits of the month: "032024" gives "2024".
    const db::Params parametros = {{u"comp"_s, competencia}, {u"ano"_s, competencia.mid(2, 4)}};
    ColunasMantidas m;
    for (const TabelaComColunas& d : tabelasComColunas()) {
        Tabela t;
        t.tabela = QString::fromUtf16(d.tabela);
        t.chave = d.chave;
        t.colunas = colunasForaDoArquivo(banco, transacao, QString::fromUtf16(d.arquivo), t.tabela);
        // With every column in the file there is nothing to keep, and the update would have an
        // empty set list.
        if (t.colunas.isEmpty())
            continue;
        // The table gets no alias: the condition for TBLOADESPESAS refers to the outer row by the
        // table's own name.
        t.linhas = db::selectRows(
            banco, u"select %1 from %2 where %3"_s.arg((t.chave + t.colunas).join(u", "), t.tabela, d.condicao),
            parametros, &transacao);
        if (!t.linhas.empty())
            m.tabelas_.push_back(std::move(t));
    }
    // This order serves the select below and, in restaurar(), the insert and the search for the
    // key's positions.
    m.colunasContrato_ = colunasGravadas(banco, transacao, u"TBCONTRATO"_s);
    // The participants first, so that one the year held without a contract
    // is given none again; then their contracts.
    m.contratos_ = db::selectRows(
        banco, u"select %1 from TBCONTRATO where %2"_s.arg(m.colunasContrato_.join(u", "), kCondicaoContratos),
        parametros, &transacao);
    m.participantes_ = db::selectRows(banco,
                                      u"select NUMERO, TIPOLICI, UND_GESTORA, FORNECEDOR from TBLICIFORNEC p where "
                                      u"exists (select 1 from TBLICITACAO l where l.MMAA = :comp and l.NUMERO = "
                                      u"p.NUMERO and l.TIPOLICI = p.TIPOLICI and l.UND_GESTORA = p.UND_GESTORA)"_s,
                                      parametros, &transacao);
    return m;
}

// The count adds one for each update that reached a row and one for each contract inserted;
// deleted contracts are not counted.
int ColunasMantidas::restaurar(db::Database& banco, db::Transaction& transacao) const
{
    int escritas = 0;
    for (const Tabela& t : tabelas_) {
        QStringList atribuicoes;
        for (const QString& c : t.colunas)
            atribuicoes << c + u" = ?"_s;
        db::Query q(banco, &transacao);
        q.setSql(u"update %1 set %2 where %3"_s.arg(t.tabela, atribuicoes.join(u", "), igualdades(t.chave)));
        // The statement has the set values before the key, the reverse of the stored row. For
        // RESTOSAPG k is 2: linha[2] onwards is bound first, then linha[0] and linha[1].
        const std::size_t k = static_cast<std::size_t>(t.chave.size());
        for (const auto& linha : t.linhas) {
            int i = 0;
            for (std::size_t c = k; c < linha.size(); ++c)
                q.bind(i++, linha[c]);
            for (std::size_t c = 0; c < k; ++c)
                q.bind(i++, linha[c]);
            // A key the files did not bring again matches no row and adds nothing.
            escritas += q.exec() > 0 ? 1 : 0;
        }
    }

    // Each participant the files brought again has its contracts as the
    // year held them, instead of the contract 1 the reader made.
    if (participantes_.empty())
        return escritas;
    // Where each of the four key columns stands in a contract row, which follows the table's own
    // order.
    std::vector<int> posicao;
    for (const QString& c : kParticipanteContrato)
        posicao.push_back(static_cast<int>(colunasContrato_.indexOf(c)));
    QStringList marcas;
    for (qsizetype i = 0; i < colunasContrato_.size(); ++i)
        marcas << u"?"_s;
    db::Query existe(banco, &transacao);
    existe.setSql(u"select count(*) from TBLICIFORNEC where NUMERO = ? and TIPOLICI = ? and UND_GESTORA = ? "
                  u"and FORNECEDOR = ?"_s);
    db::Query excluir(banco, &transacao);
    excluir.setSql(u"delete from TBCONTRATO where %1"_s.arg(igualdades(kParticipanteContrato)));
    db::Query inserir(banco, &transacao);
    inserir.setSql(u"insert into TBCONTRATO (%1) values (%2)"_s.arg(colunasContrato_.join(u", "), marcas.join(u", ")));
    for (const auto& p : participantes_) {
        for (int i = 0; i < 4; ++i)
            existe.bind(i, p[static_cast<std::size_t>(i)]);
        existe.open();
        const bool voltou = existe.field(0).asInteger() > 0;
        existe.close();
        // A participant absent after the import keeps whatever TBCONTRATO holds for it; its old
        // contracts are not inserted.
        if (!voltou)
            continue;
        for (int i = 0; i < 4; ++i)
            excluir.bind(i, p[static_cast<std::size_t>(i)]);
        // Deleting comes before inserting, so that the reader's contract does not remain beside
        // the old ones. A participant that had no contract ends with none, as the loop below then
        // finds nothing to insert.
        excluir.exec();
        const QString chave = chaveTexto(p, 4);
        for (const auto& contrato : contratos_) {
            std::vector<db::Value> dono;
            for (const int i : posicao)
                dono.push_back(contrato[static_cast<std::size_t>(i)]);
            // contratos_ holds the contracts of all the month's procurements, so those of other
            // participants are passed over here.
            if (chaveTexto(dono, 4) != chave)
                continue;
            for (std::size_t i = 0; i < contrato.size(); ++i)
                inserir.bind(static_cast<int>(i), contrato[i]);
            inserir.exec();
            ++escritas;
        }
    }
    return escritas;
}

} // namespace tavrin::intercambio
