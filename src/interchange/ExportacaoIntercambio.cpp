/*
 * Exports one competência of the database to a set of interchange files, one per record type. A
 * list of steps gives the headings, the file names and the error texts, and the exporter's
 * numbered steps do the reading and writing; the two are matched by position alone. Three modes
 * share the code: the plain month, the incorporation, which accumulates the months up to the
 * competência, and the keyed-in export, which also accumulates but keeps mostly to the
 * incorporated organs. One read-only snapshot serves the whole run, and the file set is concluded
 * after the last step.
 */
#include "interchange/ExportacaoIntercambio.h"

#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/Incorporacao.h"
#include "interchange/VinculosImportacao.h"

#include <QDate>
#include <QDir>
#include <QHash>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

using Linha = std::vector<db::Value>;

// Parenthesised so that it can stand directly after "in" within a larger statement.
const QString kOrgaosIncorporados = u"(select CODIGO from TBORGAO where INCORPORADO = 'S')"_s;
using Linhas = std::vector<Linha>;

QString tracos(qsizetype n)
{
    return QString(n, u'_');
}

// The fields of the table as a column list, in the record's order, so a
// row of the select is the record.
QString colunas(const TabelaIntercambio& t)
{
    QStringList nomes;
    for (const CampoIntercambio& c : t.campos)
        nomes << QString::fromLatin1(c.nome);
    return nomes.join(u", "_s);
}

// A field's place in the record is also its place in a row read through colunas. An unknown name
// throws, so a misspelt field stops the export instead of reading another column.
int indice(const TabelaIntercambio& t, const char* nome)
{
    for (std::size_t i = 0; i < t.campos.size(); ++i)
        if (qstrcmp(t.campos[i].nome, nome) == 0)
            return static_cast<int>(i);
    throw std::out_of_range(std::string("campo ") + nome);
}

// Rows read whole once and found by the key of `campos` (the registries the
// decrees point to).
QHash<QString, const Linha*> porChave(const Linhas& linhas, const std::vector<int>& campos)
{
    // The values point into `linhas`, so that vector has to outlive the map and must not be
    // changed while the map is in use.
    QHash<QString, const Linha*> mapa;
    for (const Linha& l : linhas) {
        // The parts are joined by the control character 0x1f, so that "1" with "23" and "12" with
        // "3" give different keys.
        QStringList chave;
        for (int c : campos)
            chave << l[static_cast<std::size_t>(c)].asString().trimmed();
        mapa.insert(chave.join(QChar(0x1f)), &l); // the first row of a key wins, as a locate does
    }
    return mapa;
}

QString campoTexto(const TabelaIntercambio& t, const Linha& l, const char* nome)
{
    // Trimmed as porChave trims its keys; a value padded with blanks in one table still finds its
    // row in another.
    return l[static_cast<std::size_t>(indice(t, nome))].asString().trimmed();
}

// Holds the run's references and the two pieces of SQL that depend on the mode. It owns none of
// what it refers to, so the database, transaction, options, file set and output must outlive it.
// Where both mode options are set, the keyed-in one is tested first and wins.
class Exportador {
public:
    Exportador(db::Database& banco, db::Transaction& t, const OpcoesExportacao& o, ConjuntoArquivosIntercambio& c,
               const SaidaExportacao& s)
        : banco_(banco),
          t_(t),
          o_(o),
          conjunto_(c),
          saida_(s),
          op_(o.incorporacao || o.digitadas ? u"<="_s : u"="_s),
          doOrgao_(o.digitadas ? u" and ORGAO in "_s + kOrgaosIncorporados : QString())
    {}

    // The number is the position in passosExportacao, 0 to 10. Moving an entry there without
    // moving its case here would announce one file and write another; a number outside the range
    // does nothing.
    void passo(int n)
    {
        switch (n) {
        case 0:
            return orcamento();
        case 1:
            return licitacoes();
        case 2:
            // The debts go whole in every mode, with no month to bind.
            return simples(u"DIVIDACONSOLIDADA", u"from TBDIVIDACONSOLIDADA order by ID_DIVIDA"_s, false);
        case 3:
            // The keyed-in export takes the works that the incorporated organs' commitments name,
            // the incorporation takes the whole register, and the plain export takes the month's
            // works.
            return simples(u"OBRAS",
                           o_.digitadas ? u"from TBOBRA where MMAA <= :c and NUMERO in "_s + doEmpenho(u"NUMEROOBRA") +
                                              u" order by NUMERO"_s
                           : o_.incorporacao ? u"from TBOBRA order by NUMERO"_s
                                             : u"from TBOBRA where MMAA = :c order by NUMERO"_s,
                           true);
        case 4:
            // %1 receives the month operator and %2 the extra condition, which is empty outside
            // the keyed-in export. Both go in through one arg call, so the inserted text is not
            // searched for markers again.
            return simples(u"BENS",
                           u"from TBBENS where MMAA %1 :c%2 order by CODIGO"_s.arg(
                               op_, o_.digitadas ? u" and CODIGO in "_s + doEmpenho(u"NUMEROBENS") : QString()),
                           true);
        case 5:
            return fornecedores();
        case 6:
            return empenhos();
        case 7:
            // From here on the restos a pagar carry their own ORGAO, so doOrgao_ is enough to
            // limit them.
            return simples(u"RESTOSAPG", u"from TBRESTOSAPG where MMAA %1 :c%2 order by NEMP"_s.arg(op_, doOrgao_),
                           true);
        case 8:
            return simples(u"CANCELRESTOS",
                           u"from TBCANCEL_RESTOS where MMAA %1 :c%2 order by NUMERO_EST"_s.arg(op_, doOrgao_), true);
        case 9:
            // The keyed-in file goes by commitment, the others by month.
            return simples(u"LIQUIDACAORP",
                           u"from TBLIQUIDACAO_RP l where MMAA %1 :c%2 order by %3"_s.arg(
                               op_, o_.digitadas ? u" and "_s + restoDosOrgaos(kOrgaosIncorporados) : QString(),
                               o_.digitadas ? u"EMPENHO, ANO, MMAA, CODIGO"_s : u"MMAA, CODIGO"_s),
                           true);
        case 10:
            return financeiro();
        }
    }

private:
    // For selections that must be in memory whole, because they are searched by key or their size
    // is needed for the gauge. Large tables go through gravarSelecao instead.
    Linhas ler(const TabelaIntercambio& t, const QString& resto, const db::Params& params = {})
    {
        Linhas linhas;
        percorrer(t, resto, params, [&linhas](Linha& l) { linhas.push_back(std::move(l)); });
        return linhas;
    }
    // Hands each row of the selection over as it is fetched: a year's cash
    // rows are written to their file one by one, never held all at once.
    void percorrer(const TabelaIntercambio& t, const QString& resto, const db::Params& params,
                   const std::function<void(Linha&)>& linha)
    {
        // The column list comes from the record's definition and `resto` starts at its "from";
        // this pairing is what lets the rest of the class address a row by field position.
        db::Query q(banco_, &t_);
        q.setSql(u"select "_s + colunas(t) + u" "_s + resto);
        for (const auto& [nome, valor] : params)
            q.bind(nome, valor);
        // The optional observer receives the statement and its parameters before the rows are
        // read.
        if (saida_.consulta)
            saida_.consulta(q.sql(), params);
        q.forEachRow(linha);
    }
    // The rows the selection will give, for the gauge's maximum (the
    // snapshot transaction sees the same rows when they are read).
    int contar(const QString& resto, const db::Params& params)
    {
        // The order does not change the count (and "order by 1, 2" would
        // name columns the count has not).
        const qsizetype ordem = resto.lastIndexOf(u" order by "_s, -1, Qt::CaseInsensitive);
        // Only the text from the last "order by" on is cut: "from TBRECIBO order by 1, 2, 3" is
        // counted as "select count(*) from TBRECIBO". A condition written after the order would be
        // lost with it.
        db::Query q(banco_, &t_);
        q.setSql(u"select count(*) "_s + (ordem < 0 ? resto : resto.left(ordem)));
        for (const auto& [nome, valor] : params)
            q.bind(nome, valor);
        q.open();
        return static_cast<int>(q.field(0).asInteger());
    }
    // Writes every row of the selection to its own new file, the gauge
    // moving one step per row from `feitas` on, out of `total`.
    int gravarSelecao(const TabelaIntercambio& t, const QString& resto, const db::Params& params, int feitas, int total,
                      const std::function<void(Linha&)>& ajustar = {}, bool moverGauge = true)
    {
        // The file is created before the first row is read, so a selection without rows still
        // leaves its file in the set.
        const int f = criar(t);
        percorrer(t, resto, params, [&](Linha& l) {
            // The adjustment works on the fetched row just before it is written; the database is
            // not touched.
            if (ajustar)
                ajustar(l);
            escrever(f, t, l);
            if (moverGauge)
                progresso(++feitas, total);
        });
        // The new position lets several selections share one gauge: starting at 120 with 30 rows
        // returns 150. With moverGauge off the position comes back unchanged.
        return feitas;
    }
    db::Params comp() const { return {{u"c"_s, o_.competencia}}; }
    // The column of the incorporated organs' commitments up to the competência.
    static QString doEmpenho(QStringView coluna)
    {
        // The text contains :c, so a statement that uses it has to be run with the competência
        // bound.
        return u"(select %1 from TBEMPENHO where MMAA <= :c and ORGAO in "_s.arg(coluna) + kOrgaosIncorporados + u")"_s;
    }

    int criar(const TabelaIntercambio& t)
    {
        // Returns the number by which the set knows the file; later writes name the file by it.
        return conjunto_.criar(nomeArquivoIntercambio(o_.unidadeGestora, t.nome, o_.competencia));
    }
    void escrever(int arquivo, const TabelaIntercambio& t, const Linha& l) { conjunto_.escrever(arquivo, t, l); }
    void progresso(int pos, int max)
    {
        // The gauge is optional; without a receiver the export runs the same.
        if (saida_.progresso)
            saida_.progresso(pos, max);
    }

    void simples(QStringView nome, const QString& resto, bool comCompetencia)
    {
        const TabelaIntercambio& t = tabelaIntercambio(nome);
        const db::Params params = comCompetencia ? comp() : db::Params{};
        // Counted before reading, so that the gauge has its maximum from the first row on.
        const int total = contar(resto, params);
        progresso(0, total);
        gravarSelecao(t, resto, params, 0, total);
    }

    // Reads the registries once and then lets each decree pull in the rows it refers to. A
    // registry row goes out once per reference: two decrees of one organ write its line twice.
    // Registry rows nobody refers to are not written.
    void orcamento()
    {
        const TabelaIntercambio& tDec = tabelaIntercambio(u"DECRETO");
        const TabelaIntercambio& tOrg = tabelaIntercambio(u"ORGAO");
        const TabelaIntercambio& tPrg = tabelaIntercambio(u"PROGRAMA");
        const TabelaIntercambio& tAca = tabelaIntercambio(u"ACAO");
        const TabelaIntercambio& tLei = tabelaIntercambio(u"LEI");
        const TabelaIntercambio& tLoa = tabelaIntercambio(u"LOADESPESA");
        const TabelaIntercambio& tRem = tabelaIntercambio(u"REMANEJAMENTO");
        // The competência is month and year together: "032022" gives "2022".
        const QString ano = o_.competencia.mid(2, 4);

        const Linhas orgaos = ler(tOrg, u"from TBORGAO order by CODIGO"_s);
        const Linhas programas = ler(tPrg, u"from TBPROGRAMA order by CODIGO"_s);
        const Linhas acoes = ler(tAca, u"from TBACAO order by CODIGO"_s);
        const Linhas leis = ler(tLei, u"from TBLEIS order by NUMERO"_s);
        // Only the exercise's own budget lines are loaded, since the keys looked up below always
        // end in this year.
        const Linhas dotacoes =
            ler(tLoa,
                u"from TBLOADESPESAS where ANOLOA = :a order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                u"NDESP, FONTE"_s,
                {{u"a"_s, ano}});
        const auto mOrg = porChave(orgaos, {indice(tOrg, "CODIGO")});
        const auto mPrg = porChave(programas, {indice(tPrg, "CODIGO")});
        const auto mAca = porChave(acoes, {indice(tAca, "CODIGO")});
        const auto mLei = porChave(leis, {indice(tLei, "NUMERO")});
        // The order of these names is the order of the key's parts, for the budget lines and for
        // the decrees and transfers alike. Both sides read this one array, so they cannot drift
        // apart.
        const char* classificacao[] = {"ORGAO", "PROGRAMA", "ACAO", "NDESP", "FONTE", "FUNCAO", "SUBFUNCAO"};
        std::vector<int> chaveLoa;
        for (const char* c : classificacao)
            chaveLoa.push_back(indice(tLoa, c));
        // The year closes the key, in the same place where chaveClassificacao appends it.
        chaveLoa.push_back(indice(tLoa, "ANOLOA"));
        const auto mLoa = porChave(dotacoes, chaveLoa);

        const Linhas decretos =
            ler(tDec, u"from TBDECRETO where MMAA %1 :c%2 order by NUMERO"_s.arg(op_, doOrgao_), comp());
        // Created before the loop, so the files exist even in a month without decrees. The budget
        // line file is also used by the transfers further down.
        const int fOrg = criar(tOrg), fPrg = criar(tPrg), fAca = criar(tAca), fLei = criar(tLei), fLoa = criar(tLoa),
                  fDec = criar(tDec);
        // Writes the located row, or logs the missing one and writes nothing
        // in its place (a line of another row would be a wrong record).
        const auto registro = [&](const QHash<QString, const Linha*>& mapa, const QString& chave, int arquivo,
                                  const TabelaIntercambio& t, const QString& origem) {
            const auto it = mapa.find(chave);
            if (it == mapa.end()) {
                // The key is shown with dots in place of its separators: organ 02 and program 0001
                // read as "02.0001". The export goes on after the message.
                saida_.linha(u"%1 %2 não encontrado(a) para %3."_s.arg(
                    t.nome, QString(chave).replace(QChar(0x1f), u'.'), origem));
                return;
            }
            escrever(arquivo, t, **it);
        };
        const auto chaveClassificacao = [&](const TabelaIntercambio& t, const Linha& l) {
            QStringList chave;
            for (const char* c : classificacao)
                chave << l[static_cast<std::size_t>(indice(t, c))].asString().trimmed();
            // Decrees and transfers are matched to the exercise's year, not to a year field of
            // their own.
            chave << ano;
            return chave.join(QChar(0x1f));
        };
        progresso(0, static_cast<int>(decretos.size()));
        int n = 0;
        for (const Linha& d : decretos) {
            const QString tipo = campoTexto(tDec, d, "TIPO");
            // Decrees of other types are written alone, without their organ, program, action, law
            // or budget line.
            if (tipo == u"E"_s || tipo == u"X"_s) {
                const QString origem = u"o decreto "_s + campoTexto(tDec, d, "NUMERO");
                registro(mOrg, campoTexto(tDec, d, "ORGAO"), fOrg, tOrg, origem);
                registro(mPrg, campoTexto(tDec, d, "PROGRAMA"), fPrg, tPrg, origem);
                registro(mAca, campoTexto(tDec, d, "ACAO"), fAca, tAca, origem);
                registro(mLei, campoTexto(tDec, d, "LEI"), fLei, tLei, origem);
                registro(mLoa, chaveClassificacao(tDec, d), fLoa, tLoa, origem);
            }
            // The decree itself is written whatever its type and whether or not its registry rows
            // were found.
            escrever(fDec, tDec, d);
            progresso(++n, static_cast<int>(decretos.size()));
        }
        const Linhas remanejamentos =
            ler(tRem, u"from TBREMANEJAMENTO where MMAA %1 :c%2 order by CODIGO, TIPO"_s.arg(op_, doOrgao_), comp());
        const int fRem = criar(tRem);
        for (const Linha& r : remanejamentos) {
            escrever(fRem, tRem, r);
            // A transfer brings only its budget line, added after those of the decrees; organ,
            // program and action are not written for it.
            registro(mLoa, chaveClassificacao(tRem, r), fLoa, tLoa,
                     u"o remanejamento "_s + campoTexto(tRem, r, "CODIGO"));
        }
    }

    void licitacoes()
    {
        const TabelaIntercambio& tLic = tabelaIntercambio(u"LICITACAO");
        const TabelaIntercambio& tFor = tabelaIntercambio(u"FORNECLICITACAO");
        const TabelaIntercambio& tAdi = tabelaIntercambio(u"ADITIVOLICITACAO");
        // With the incorporation option only rows of month "000000" or before
        // go: none, where every procurement has its month.
        const QString dasUnidades = u" and UND_GESTORA in "_s + kUnidadesIncorporadas;
        // The first and last forms bind the competência; the middle one has its month fixed in the
        // text and takes no parameter.
        const Linhas lics =
            o_.digitadas
                ? ler(tLic, u"from TBLICITACAO where MMAA <= :c"_s + dasUnidades + u" order by NUMERO"_s, comp())
            : o_.incorporacao ? ler(tLic, u"from TBLICITACAO where MMAA <= '000000' order by NUMERO"_s)
                              : ler(tLic, u"from TBLICITACAO where MMAA = :c order by NUMERO"_s, comp());
        const int fLic = criar(tLic), fFor = criar(tFor), fAdi = criar(tAdi);
        // Number, type and managing unit together identify a procurement; the number alone would
        // mix the bidders of different ones.
        const int iNum = indice(tLic, "NUMERO"), iTipo = indice(tLic, "TIPOLICI"), iUg = indice(tLic, "UND_GESTORA");
        progresso(0, static_cast<int>(lics.size()));
        int n = 0;
        for (const Linha& l : lics) {
            escrever(fLic, tLic, l);
            // Asked once per procurement written, so bidders of procurements outside the selection
            // do not go.
            for (const Linha& p : ler(tFor,
                                      u"from TBLICIFORNEC where NUMERO = :n and TIPOLICI = :t and UND_GESTORA = :u "
                                      u"order by FORNECEDOR"_s,
                                      {{u"n"_s, l[iNum]}, {u"t"_s, l[iTipo]}, {u"u"_s, l[iUg]}}))
                escrever(fFor, tFor, p);
            progresso(++n, static_cast<int>(lics.size()));
        }
        // Addenda are not filtered by month: each export carries them all, or those of the
        // incorporated units when keyed in. The neutral "1 = 1" lets the added condition begin
        // with "and".
        for (const Linha& a : ler(tAdi, u"from TBADITIVOLICI where 1 = 1%1 order by LICITACAO, TIPOLICI, UND_GESTORA, "
                                        u"NUMERO"_s.arg(o_.digitadas ? dasUnidades : QString())))
            escrever(fAdi, tAdi, a);
    }

    void fornecedores()
    {
        if (o_.digitadas) {
            // The suppliers of the incorporated organs' commitments; no receipts.
            simples(u"FORNECEDOR",
                    u"from TBFORNEC join (select distinct FORNECEDOR from TBEMPENHO where MMAA <= :c and ORGAO in "_s +
                        kOrgaosIncorporados +
                        u") DIGITADOS on DIGITADOS.FORNECEDOR = TBFORNEC.CPFCNPJ where TBFORNEC.MMAA <= :c "
                        u"order by TBFORNEC.CODIGO"_s,
                    true);
            return;
        }
        // The creditors of the period's rows, found once and joined by the
        // unique CPFCNPJ: tested per creditor ("in" or "exists"), the engine
        // walked the month's rows again for each of the registry's creditors.
        simples(u"FORNECEDOR",
                u"from TBFORNEC join (select FORNECEDOR from TBEMPENHO where MMAA %1 :c union select FORNECEDOR "
                u"from TBCAIXA where MMAA %1 :c) PERIODO on PERIODO.FORNECEDOR = TBFORNEC.CPFCNPJ "
                u"order by TBFORNEC.CODIGO"_s.arg(op_),
                true);
        // Receipts go whole, ordered by column position; contar drops that order before counting.
        simples(u"RECIBO", u"from TBRECIBO order by 1, 2, 3"_s, false);
    }

    void empenhos()
    {
        const TabelaIntercambio& tTps = tabelaIntercambio(u"TIPO_SERVICO");
        const TabelaIntercambio& tEmp = tabelaIntercambio(u"EMPENHO");
        const TabelaIntercambio& tEst = tabelaIntercambio(u"ESTORNOEMP");
        const TabelaIntercambio& tGrp = tabelaIntercambio(u"GRUPOFOLHA");
        const TabelaIntercambio& tLiq = tabelaIntercambio(u"LIQUIDACAO");
        const TabelaIntercambio& tEsl = tabelaIntercambio(u"ESTORNOLIQUIDACAO");
        // Each selection's text is kept because it is used twice, to count and to read. Building
        // it in two places could leave the gauge's total different from the rows written.
        const QString sEmpenhos = u"from TBEMPENHO where MMAA %1 :c%2 order by NEMP"_s.arg(op_, doOrgao_);
        const QString sEstornos = u"from TBESTORNOEMP where MMAA %1 :c%2 order by MMAA, CODIGO"_s.arg(op_, doOrgao_);
        const QString sLiquidacoes = u"from TBLIQUIDACAO where MMAA %1 :c%2 order by MMAA, CODIGO"_s.arg(op_, doOrgao_);
        // Payroll groups are not limited by organ, not even in the keyed-in export.
        const QString sGrupos = o_.digitadas      ? u"from TBGRUPOFOLHA where MMAA <= :c order by MMAA, CODIGO"_s
                                : o_.incorporacao ? u"from TBGRUPOFOLHA order by MMAA, CODIGO"_s
                                                  : u"from TBGRUPOFOLHA where MMAA = :c order by CODIGO"_s;
        // Follows the text chosen above: only the incorporation form lacks :c, so only it goes
        // without parameters.
        const db::Params pGrupos = o_.incorporacao && !o_.digitadas ? db::Params{} : comp();
        const QString sEstornosLiq = u"from TBESTORNOLIQ where MMAA %1 :c%2 order by MMAA, CODIGO"_s.arg(op_, doOrgao_);
        // A normal export takes the service types registered after the first
        // day of the month (strictly).
        const QDate primeiroDia(o_.competencia.mid(2, 4).toInt(), o_.competencia.left(2).toInt(), 1);
        const Linhas tipos =
            o_.digitadas
                ? ler(tTps,
                      u"from TBTPSERVICODESP where CODIGO in "_s + doEmpenho(u"TPSERVICO") + u" order by CODIGO"_s,
                      comp())
            : o_.incorporacao
                ? ler(tTps, u"from TBTPSERVICODESP order by CODIGO"_s)
                : ler(tTps, u"from TBTPSERVICODESP where DATACAD > :d order by CODIGO"_s, {{u"d"_s, primeiroDia}});
        // The keyed-in export writes the payroll groups without counting them.
        const int total = contar(sEmpenhos, comp()) + contar(sEstornos, comp()) + contar(sLiquidacoes, comp()) +
                          (o_.digitadas ? 0 : contar(sGrupos, pGrupos)) + contar(sEstornosLiq, comp());
        // The service types written next are outside this total and do not move the gauge.
        progresso(0, total);
        const int fTps = criar(tTps);
        for (const Linha& l : tipos)
            escrever(fTps, tTps, l);
        // Positions are found once, before the rows, and captured by the function below, which
        // therefore must not outlive this method.
        const std::size_t iLici = static_cast<std::size_t>(indice(tEmp, "NUMEROLICI"));
        const std::size_t iTpLici = static_cast<std::size_t>(indice(tEmp, "TPLICI"));
        // Stays empty in the other modes; gravarSelecao tests it before calling.
        std::function<void(Linha&)> semLicitacao;
        if (o_.incorporacao && !o_.digitadas)
            // The consolidation has no procurements: their number and type go empty.
            semLicitacao = [&](Linha& l) { l[iLici] = l[iTpLici] = db::Value(); };
        // Each call takes over the position the one before returned: 100 commitments and 5
        // reversals leave the next selection starting at 105.
        int n = gravarSelecao(tEmp, sEmpenhos, comp(), 0, total, semLicitacao);
        n = gravarSelecao(tEst, sEstornos, comp(), n, total);
        // In the keyed-in export the groups are missing from the total, so the gauge stands still
        // here; moving it would run past its maximum.
        n = gravarSelecao(tGrp, sGrupos, pGrupos, n, total, {}, !o_.digitadas);
        n = gravarSelecao(tLiq, sLiquidacoes, comp(), n, total);
        gravarSelecao(tEsl, sEstornosLiq, comp(), n, total);
    }

    void financeiro()
    {
        if (o_.digitadas) {
            // The chart stays with the receiving database: these files go empty.
            simples(u"CONTABIL", u"from TBCONTABIL where 1 = 0"_s, false);
            simples(u"CONTABILRPPS", u"from TBCONTABILRPPS where 1 = 0"_s, false);
            simples(u"PCONTAS", u"from TBPCONTAS where 1 = 0"_s, false);
        } else if (o_.incorporacao) {
            // Holds an "or" without outer parentheses and expects "CODIGO in " written before it.
            // An "and" added after it would bind to its second half only, so further conditions
            // may only be joined with "or".
            const QString pcontasDoCaixa = u"(select CODCONTA from TBCAIXA where MMAA <= :c) or CODIGO in "
                                           u"(select CHAVE from TBCAIXA where MMAA <= :c)"_s;
            simples(u"CONTABIL",
                    u"from TBCONTABIL where CODCONTA in (select CODCONTA from TBPCONTAS where CODIGO in "_s +
                        pcontasDoCaixa + u") order by CODCONTA"_s,
                    true);
            simples(u"CONTABILRPPS",
                    u"from TBCONTABILRPPS where CODCONTA in (select CODCONTA from TBPCONTAS where CODIGO in "_s +
                        pcontasDoCaixa + u") order by CODCONTA"_s,
                    true);
            // Besides the accounts moved in the cash book, this takes those the assets refer to.
            simples(u"PCONTAS",
                    u"from TBPCONTAS where CODIGO in "_s + pcontasDoCaixa +
                        u" or CODIGO in (select PCONTAS from TBBENS) order by CODIGO"_s,
                    true);
        } else {
            // The plain export takes only the accounts whose own month is the competência, not all
            // the accounts the month's cash rows use.
            simples(u"CONTABIL", u"from TBCONTABIL where MMAA = :c order by CODCONTA"_s, true);
            simples(u"CONTABILRPPS", u"from TBCONTABILRPPS where MMAA = :c order by CODCONTA"_s, true);
            simples(u"PCONTAS", u"from TBPCONTAS where MMAA = :c order by CODIGO"_s, true);
        }
        // This and the next file go whole in all three modes, even when the chart files above go
        // empty.
        simples(u"FONTE_CONTA", u"from TBTPPAGO order by PCONTAS, TPPAGO"_s, false);
        simples(u"RECEITA_CONTA", u"from TBRECEITACONTA order by 1, 2, 3, 4"_s, false);
        // Reaches the organs through the account group, because an account is tied to an organ by
        // GRUPO_CONTA and not by an organ code.
        const QString contasIncorporadas =
            u"(select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where INCORPORADO = "
            u"'S'))"_s;
        // The keyed-in form takes a movement when either CODCONTA or CHAVE is an incorporated
        // account; the parentheses keep the month limit on both. The incorporation form leaves out
        // the rows whose month part is "00", which "<=" alone would let in.
        simples(
            u"CAIXA",
            o_.digitadas ? u"from TBCAIXA where MMAA <= :c and (CODCONTA in "_s + contasIncorporadas +
                               u" or CHAVE in "_s + contasIncorporadas + u") order by DATAMOV, CODIGO"_s
            : o_.incorporacao
                ? u"from TBCAIXA where substring(MMAA from 1 for 2) <> '00' and MMAA <= :c order by DATAMOV, CODIGO"_s
                // The rows of a date by code and ID: the place of a row
                // in the file is what names a reversed movement (VINCULOS).
                : u"from TBCAIXA where MMAA = :c order by DATAMOV, CODIGO, ID"_s,
            true);
        // The competência is compared as quoted text: within one exercise it
        // orders the months as the number MMAAAA would.
        simples(u"CONCILIACAO",
                u"from TBCONCILIACAO where MMAA %1 :c%2 order by CODIGO"_s.arg(
                    op_, o_.digitadas ? u" and PCONTAS in "_s + contasIncorporadas : QString()),
                true);
        // What the records cannot carry of the month: its reversals' links
        // and its restos a pagar accounts' year.
        if (!o_.incorporacao && !o_.digitadas) {
            // Written as ready lines of text, not as records of a table. The links are read in the
            // same snapshot as the cash rows, so the rows they refer to are those just written.
            const int f = conjunto_.criar(nomeArquivoIntercambio(o_.unidadeGestora, kArquivoVinculos, o_.competencia));
            for (const QString& linha : linhasVinculos(vinculosCompetencia(banco_, t_, o_.competencia)))
                conjunto_.escrever(f, linha);
        }
    }

    db::Database& banco_;
    db::Transaction& t_;
    const OpcoesExportacao& o_;
    ConjuntoArquivosIntercambio& conjunto_;
    const SaidaExportacao& saida_;
    // "=" takes the competência alone; "<=" takes the earlier months too: for "032022" also
    // "012022" and "022022".
    const QString op_;
    const QString doOrgao_; // the keyed-in export: the incorporated organs only
};

void cabecalho(const SaidaExportacao& s, const QString& titulo)
{
    // The width is chosen by the exact title, 37 characters against 32 for the others. Changing
    // that title in passosExportacao without changing it here would leave the rules too short.
    const QString regra = tracos(titulo == u" EXPORTANDO EMPENHOS E REST. A PAGAR "_s ? 37 : 32);
    s.linha(regra);
    s.linha(QString());
    s.linha(titulo);
    s.linha(regra);
    s.linha(QString());
}

} // namespace

// Eleven steps in the order they run. A step without a title continues under the last heading
// shown. The table names produce the success lines, so they have to agree with what each step
// writes; the links file of the last step is not listed and gets no line.
const std::vector<PassoExportacao>& passosExportacao()
{
    static const std::vector<PassoExportacao> passos = {
        {u"       EXPORTANDO DECRETOS      "_s,
         {u"DECRETO"_s, u"ORGAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"LEI"_s, u"LOADESPESA"_s, u"REMANEJAMENTO"_s},
         u"E R R O - Não foi possível exportar as informações dos Decretos!"_s,
         true},
        {u" EXPORTANDO EMPENHOS E REST. A PAGAR "_s,
         {u"LICITACAO"_s, u"FORNECLICITACAO"_s},
         u"E R R O - Não foi possível exportar as informações das Licitações!"_s,
         false},
        {{},
         {u"DIVIDACONSOLIDADA"_s},
         u"E R R O - Não foi possível exportar as informações d e Dívida Consolidada!"_s,
         false},
        {{}, {u"OBRAS"_s}, u"E R R O - Não foi possível exportar as informações das Obras!"_s, false},
        {{}, {u"BENS"_s}, u"E R R O - Não foi possível exportar as informações dos Bens!"_s, false},
        {{},
         {u"FORNECEDOR"_s, u"RECIBO"_s},
         u"E R R O - Não foi possível exportar as informações dos Fornecedores!"_s,
         false},
        {{},
         {u"EMPENHO"_s, u"TIPO_SERVICO"_s, u"ESTORNOEMP"_s, u"GRUPOFOLHA"_s, u"LIQUIDACAO"_s, u"ESTORNOLIQUIDACAO"_s},
         u"E R R O - Não foi possível exportar as informações dos Empenhos!"_s,
         true},
        {u"   EXPORTANDO RESTOS A PAGAR    "_s,
         {u"RESTOSAPG"_s},
         u"E R R O - Não foi possível exportar as informações dos Restos a Pagar!"_s,
         true},
        {{},
         {u"CANCELRESTOS"_s},
         u"E R R O - Não foi possível exportar as informações dos Cancelamento de restos a pagar!"_s,
         false},
        {{},
         {u"LIQUIDACAORP"_s},
         u"E R R O - Não foi possível exportar as informações das Liquidações de Restos a Pagar!"_s,
         false},
        {u"       EXPORTANDO FINANCEIRO    "_s,
         {u"CONTABIL"_s, u"CONTABILRPPS"_s, u"PCONTAS"_s, u"FONTE_CONTA"_s, u"RECEITA_CONTA"_s, u"CAIXA"_s,
          u"CONCILIACAO"_s},
         u"E R R O - Não foi possível exportar as informações dos Financeiro!"_s,
         true},
    };
    return passos;
}

// Copies the normal list once and changes it by position: 5 is the suppliers' step and 9 the
// liquidations of restos a pagar. Inserting a step before either means adjusting these numbers.
const std::vector<PassoExportacao>& passosExportacaoDigitadas()
{
    static const std::vector<PassoExportacao> passos = [] {
        std::vector<PassoExportacao> p = passosExportacao();
        // The keyed-in export writes no receipts, so without this removal the log would announce a
        // file that was not generated.
        p[5].tabelas.removeAll(u"RECIBO"_s);
        p[9].erro = u"E R R O - Não foi possível exportar as informações das Liquidações de restos a pagar!"_s;
        return p;
    }();
    return passos;
}

// Returns the number of steps done, or 0 when the folder is missing. Failures while reading or
// writing are not caught here; they leave the function before the file set is concluded.
int exportarCompetencia(db::Database& banco, const OpcoesExportacao& opcoes, const SaidaExportacao& saida)
{
    const auto& passos = opcoes.digitadas ? passosExportacaoDigitadas() : passosExportacao();
    // An empty path is tested apart because QDir takes it as the current directory, which exists.
    const bool pastaExiste = !opcoes.pasta.isEmpty() && QDir(opcoes.pasta).exists();
    const auto erro = [&](const PassoExportacao& p) {
        saida.linha(QString());
        saida.linha(p.erro);
        saida.linha(QString());
        // Steps that ask for it put the gauge back to 0 of 0 after their error.
        if (p.zerarProgresso && saida.progresso)
            saida.progresso(0, 0);
    };
    // Without a folder nothing is read or created, but the log still shows every heading and
    // error, step by step.
    if (!pastaExiste) {
        for (const PassoExportacao& p : passos) {
            if (!p.titulo.isEmpty())
                cabecalho(saida, p.titulo);
            saida.linha(kPastaInvalida);
            erro(p);
        }
        return 0;
    }
    ConjuntoArquivosIntercambio conjunto(opcoes.pasta);
    // Names the set's check file from the same unit and competência as the data files, before the
    // first of them is created.
    conjunto.registrarConferencia(
        nomeArquivoIntercambio(opcoes.unidadeGestora, kArquivoConferencia, opcoes.competencia));
    if (saida.aposPasso)
        conjunto.aposPasso() = saida.aposPasso;
    // Counts and reads happen at different moments across all the steps; the snapshot makes them
    // see the same rows while others go on working. Separate transactions could let a commitment
    // go out without the supplier written earlier.
    db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
    Exportador exportador(banco, t, opcoes, conjunto, saida);
    for (std::size_t i = 0; i < passos.size(); ++i) {
        const PassoExportacao& p = passos[i];
        if (!p.titulo.isEmpty())
            cabecalho(saida, p.titulo);
        exportador.passo(static_cast<int>(i));
        // Reported only after the step has returned, so a step that fails announces none of its
        // files.
        for (const QString& tabela : p.tabelas)
            saida.linha(linhaArquivoIntercambio(opcoes.pasta, opcoes.unidadeGestora, tabela, opcoes.competencia,
                                                u" foi gerado com sucesso!"_s));
    }
    // Reached only when every step has returned.
    conjunto.concluir();
    return static_cast<int>(passos.size());
}

} // namespace tavrin::intercambio
