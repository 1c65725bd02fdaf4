/*
 * Builds the budget statements as rows in memory and stores them for one report number and
 * operator. The builders by body, function and nature read grouped appropriations through
 * lerGrupos, then look up each row's key and either add to the row or insert it; three of them
 * share montarPorNivel and differ in the levels and the value column they hand it. The
 * economic-category statement starts instead from a fixed table of lines and fills the amounts in
 * successive passes. In all of them modo chooses between proposed and executed amounts.
 */
#include "planning/DemonstrativosLOA.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "shell/EscopoImpressao.h"

#include <QHash>
#include <functional>
#include <map>
#include <vector>

namespace tavrin {

namespace {

// The appropriations of the year grouped as every builder reads them; the
// amount expression is one of the two below, never typed text.
const QString kSqlGrupos = QStringLiteral(R"(
select ORGAO, NDESP, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE, OV, FS, %1 as VL_SOMA
  from TBLOADESPESAS
 where ANOLOA = :ano
 group by ORGAO, NDESP, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE, OV, FS
having %1 <> 0.00
 order by %2)");
const QString kSomaProposta = QStringLiteral("sum(VL_PROPOSTA)");
// Without coalesce a null in one column would make the row's whole addition null, and sum would
// then skip the other column's amount too.
const QString kSomaExecutado = QStringLiteral("sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0))");

const QString kSqlTiposAcao = QStringLiteral(R"(select CODIGO, TIPO from TBACAO)");
const QString kSqlOrgaos = QStringLiteral(R"(select CODIGO, DESCR from TBORGAO)");
const QString kSqlFuncoes = QStringLiteral(R"(select CODIGO, DESCR from TBFUNCAO)");

const QString kSqlPrevisoes = QStringLiteral(R"(
select CODIGO, TIPO_LANC, VL_PROPOSTA from TBLOARECEITA where ANOLOA = :ano order by ANOLOA, CODIGO)");
const QString kSqlDotacoes = QStringLiteral(R"(
select NDESP, VL_PROPOSTA, VL_VEMES, VL_VEATMES from TBLOADESPESAS where ANOLOA = :ano order by ANOLOA, NDESP)");
// One total per revenue code over all its TBRECFOR rows; neither year nor scope is a parameter
// here.
const QString kSqlArrecadado = QStringLiteral(R"(
select CODIGO, sum(VALORATMES) as VALOR from TBRECFOR group by CODIGO)");

// Receipts of an ordinary revenue code with a deduction kind (TIPO_LAN_REC 3,
// 4 or 5), by the code's two-digit origin: the monthly update nets them into
// that code's own totals, while the statement shows its categories gross and
// the deductions on their own line. The same rows as the update's (up to the
// competência, the bank accounts of its scope); a reversal gives back.
const QString kSqlDeducoesCodigosComuns = QStringLiteral(R"(
select substring(CODRECEITA from 1 for 2), sum(case when TPLANCAMENTO = 2 then -VALOR else VALOR end)
  from TBCAIXA
 where RD = 1 and OE = 1 and TIPO_LAN_REC > 1 and CODRECEITA is not null
   and CODRECEITA not starting with '9' and MMAA <= :competencia %1
 group by 1)");
const QString kSqlMarcadorAtualizacao = QStringLiteral("select ULTIMA_ATUALIZACAO from TBNOTAS");

struct Grupo {
    QString orgao, ndesp, funcao, subfuncao, programa, acao, ov;
    Currency soma;
};

// Whatever is not kModoProposta reads the executed amounts. ordem is inserted as text, so callers
// pass literal column lists. The query also groups by FONTE and FS, which Grupo does not keep, so
// several entries can be alike in everything but soma; the builders must add them up and not
// overwrite.
std::vector<Grupo> lerGrupos(db::Database& banco, const QString& ano, int modo, const QString& ordem)
{
    db::Query q(banco);
    q.setSql(kSqlGrupos.arg(modo == kModoProposta ? kSomaProposta : kSomaExecutado, ordem));
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    std::vector<Grupo> grupos;
    for (; !q.eof(); q.next()) {
        auto t = [&](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
        grupos.push_back({t("ORGAO"), t("NDESP"), t("FUNCAO"), t("SUBFUNCAO"), t("PROGRAMA"), t("ACAO"), t("OV"),
                          q.field(QStringLiteral("VL_SOMA")).asCurrency()});
    }
    return grupos;
}

// Takes the first column as key and the second as value. When a code occurs twice the last row
// read wins, because insert replaces the earlier value.
QHash<QString, QString> lerMapa(db::Database& banco, const QString& sql)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    QHash<QString, QString> mapa;
    for (; !q.eof(); q.next())
        mapa.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return mapa;
}

// The counter wraps to fit three digits: 1000 goes back to 0 and 1001 to 1, so SIT values repeat
// once a listing passes 999 rows.
QString sit(int contador)
{
    return CompletarZeros(contador % 1000, 3);
}

// The separator keeps apart keys that plain joining would merge, such as "1" with "23" and "12"
// with "3". A null part and an empty part give the same key.
QString chavePartes(std::initializer_list<QString> partes)
{
    return QStringList(partes).join(QLatin1Char('|'));
}

// Levels of a programme-of-work listing: one key per level, with the
// placeholders of the levels above it.
struct Nivel {
    // A null acao marks a listing without an action level, and the ACAO column is then not
    // written.
    QString funcao, subfuncao, programa, acao;
};

// The common frame of the function/programme listings: per source group,
// per level, add to the level's row or insert it.
void montarPorNivel(LinhasRel01& linhas, const std::vector<Grupo>& grupos, bool comOrgao,
                    const std::function<std::vector<Nivel>(const Grupo&)>& niveis,
                    const std::function<QString(const Grupo&)>& colunaValor)
{
    // Advances only when a row is inserted, so SIT numbers the rows in the order in which their
    // keys first appear among the groups.
    int contador = 1;
    for (const Grupo& g : grupos) {
        // Chosen once from the whole group, so the group's sum enters the same column at each of
        // its levels and an upper row equals the total of its detail rows.
        const QString coluna = colunaValor(g);
        for (const Nivel& n : niveis(g)) {
            const QString orgao = comOrgao ? g.orgao : QString();
            // The placeholders are part of the key, which keeps a function's total row apart from
            // its subfunction rows. Without comOrgao the body is null, so the amounts of different
            // bodies meet in one row.
            const QString k = chavePartes({orgao, n.funcao, n.subfuncao, n.programa, n.acao});
            const int i = linhas.achar(k);
            if (i >= 0) {
                if (!coluna.isEmpty())
                    LinhasRel01::somar(linhas[i], coluna, g.soma);
                continue;
            }
            auto& l = linhas.inserir(k);
            l[QStringLiteral("TIPO")] = QStringLiteral("0000");
            l[QStringLiteral("SIT")] = sit(contador++);
            if (comOrgao)
                l[QStringLiteral("ORGAO")] = orgao;
            l[QStringLiteral("FUNCAO")] = n.funcao;
            l[QStringLiteral("SUBFUNCAO")] = n.subfuncao;
            l[QStringLiteral("PROGRAMA")] = n.programa;
            if (!n.acao.isNull())
                l[QStringLiteral("ACAO")] = n.acao;
            // A group with no value column still creates its rows, just without an amount; a later
            // group with the same key can add one.
            if (!coluna.isEmpty())
                l[coluna] = g.soma;
        }
    }
}

// An empty result tells montarPorNivel to leave the amounts alone.
QString colunaPorTipo(const QString& tipo)
{
    if (tipo == QLatin1String("P"))
        return QStringLiteral("VALOR01");
    if (tipo == QLatin1String("A"))
        return QStringLiteral("VALOR02");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("VALOR03");
    return {}; // an unknown or missing action type adds nothing
}

std::vector<Nivel> niveisFuncaoPrograma(const Grupo& g)
{
    // Function 10, subfunction 301 and programme 0001 give the rows 10/666/6666, 10/301/6666 and
    // 10/301/0001. The fourth member stays null, as these listings stop at the programme.
    return {{g.funcao, QStringLiteral("666"), QStringLiteral("6666"), {}},
            {g.funcao, g.subfuncao, QStringLiteral("6666"), {}},
            {g.funcao, g.subfuncao, g.programa, {}}};
}

} // namespace

QString colunaProjetoAtividade(const QString& programa, const QString& tipoAcao)
{
    // Programme "0000" is a special operation whatever the action's type.
    if (programa == QLatin1String("0000"))
        return QStringLiteral("VALOR03");
    return colunaPorTipo(tipoAcao);
}

void GerarDemonstrativoDespesaOrgaoNatureza(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                            bool tresNiveis, const QString& operador)
{
    LinhasRel01 linhas;
    int contador = 1;
    // Three levels stop at the four-digit modality; five go on to the six-digit code and the full
    // nature.
    const int niveis = tresNiveis ? 3 : 5;
    for (const Grupo& g : lerGrupos(banco, ano, modo, QStringLiteral("ORGAO, NDESP"))) {
        // Padded with zeros to ten digits and, through the last argument, cut there as well, so
        // that the codes built from its prefixes have the full length.
        const QString n = g.ndesp.leftJustified(10, QLatin1Char('0'), true);
        const QString codigos[] = {n.left(1) + QStringLiteral("000000000"), n.left(2) + QStringLiteral("00000000"),
                                   n.left(4) + QStringLiteral("000000"), n.left(6) + QStringLiteral("0000"), n};
        // Guards against adding twice: 3390300000 gives 3000000000, 3300000000, 3390000000 and
        // 3390300000, and its fifth code equals the fourth. Comparing with the previous code is
        // enough, since each code only extends the prefix of the one before, so equal codes are
        // neighbours.
        QString anterior;
        for (int nivel = 0; nivel < niveis; ++nivel) {
            // A nature whose lower digits are zeros counts once at each distinct code.
            if (codigos[nivel] == anterior)
                continue;
            anterior = codigos[nivel];
            // The body is part of the key, so each body has its own totals at every level.
            const QString k = chavePartes({g.orgao, codigos[nivel]});
            const int i = linhas.achar(k);
            if (i >= 0) {
                LinhasRel01::somar(linhas[i], QStringLiteral("VALOR01"), g.soma);
                continue;
            }
            auto& l = linhas.inserir(k);
            l[QStringLiteral("SIT")] = sit(contador++);
            l[QStringLiteral("ORGAO")] = g.orgao;
            l[QStringLiteral("NDESP")] = codigos[nivel];
            l[QStringLiteral("VALOR01")] = g.soma;
        }
    }
    linhas.gravar(banco, rel, operador);
}

void GerarDemonstrativoOrgaoFuncaoPrograma(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                           const QString& operador)
{
    const auto tipos = lerMapa(banco, kSqlTiposAcao);
    LinhasRel01 linhas;
    // The groups arrive by function, not by body, so the SIT numbers of one body's rows can have
    // other bodies' numbers between them.
    montarPorNivel(
        linhas, lerGrupos(banco, ano, modo, QStringLiteral("FUNCAO, SUBFUNCAO, PROGRAMA, ACAO")), true,
        [](const Grupo& g) {
            // Function 10, subfunction 301, programme 0001 and action 2001 add their sum to
            // 10/.../..../...., 10/301/..../...., 10/301/0001/.... and 10/301/0001/2001 of the
            // same body.
            return std::vector<Nivel>{{g.funcao, QStringLiteral("..."), QStringLiteral("...."), QStringLiteral("....")},
                                      {g.funcao, g.subfuncao, QStringLiteral("...."), QStringLiteral("....")},
                                      {g.funcao, g.subfuncao, g.programa, QStringLiteral("....")},
                                      {g.funcao, g.subfuncao, g.programa, g.acao}};
        },
        [&](const Grupo& g) { return colunaProjetoAtividade(g.programa, tipos.value(g.acao)); });
    linhas.gravar(banco, rel, operador);
}

void GerarDemonstrativoFuncaoProgramaPA(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                        const QString& operador)
{
    const auto tipos = lerMapa(banco, kSqlTiposAcao);
    LinhasRel01 linhas;
    // The column follows the action's type alone here; programme "0000" has no column of its own
    // as it has in colunaProjetoAtividade. ACAO is not in the requested order because the rows end
    // at the programme.
    montarPorNivel(linhas, lerGrupos(banco, ano, modo, QStringLiteral("FUNCAO, SUBFUNCAO, PROGRAMA")), false,
                   niveisFuncaoPrograma, [&](const Grupo& g) { return colunaPorTipo(tipos.value(g.acao)); });
    linhas.gravar(banco, rel, operador);
}

void GerarDemonstrativoFuncaoProgramaOV(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                        const QString& operador)
{
    LinhasRel01 linhas;
    montarPorNivel(linhas, lerGrupos(banco, ano, modo, QStringLiteral("FUNCAO, SUBFUNCAO, PROGRAMA")), false,
                   niveisFuncaoPrograma, [](const Grupo& g) {
                       // Tested before ov, so programme "0000" goes to VALOR03 even when its OV is
                       // O or V. Any other OV value returns an empty column, and the group then
                       // adds no amount.
                       if (g.programa == QLatin1String("0000"))
                           return QStringLiteral("VALOR03");
                       if (g.ov == QLatin1String("O"))
                           return QStringLiteral("VALOR01");
                       if (g.ov == QLatin1String("V"))
                           return QStringLiteral("VALOR02");
                       return QString();
                   });
    linhas.gravar(banco, rel, operador);
}

void GerarDemonstrativoOrgaoFuncao(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                   const QString& operador)
{
    const auto orgaos = lerMapa(banco, kSqlOrgaos);
    const auto funcoes = lerMapa(banco, kSqlFuncoes);
    LinhasRel01 linhas;
    int contador = 0;
    for (const Grupo& g : lerGrupos(banco, ano, modo, QStringLiteral("ORGAO, FUNCAO"))) {
        ++contador; // once per source group: the numbers have gaps
        const QString k = chavePartes({g.orgao, g.funcao});
        const int i = linhas.achar(k);
        if (i >= 0) {
            LinhasRel01::somar(linhas[i], QStringLiteral("VALOR01"), g.soma);
            continue;
        }
        auto& l = linhas.inserir(k);
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        // Three groups of 02/04 followed by one of 02/10 give SIT 001 and 004, because the groups
        // that only add to a row also advance the counter.
        l[QStringLiteral("SIT")] = sit(contador);
        l[QStringLiteral("ORGAO")] = g.orgao;
        l[QStringLiteral("FUNCAO")] = g.funcao;
        // The descriptions are copied into the row, cut to 50 characters; a code missing from the
        // registry gives an empty text.
        l[QStringLiteral("DESC0")] = orgaos.value(g.orgao).left(50);
        l[QStringLiteral("DESC1")] = funcoes.value(g.funcao).left(50);
        l[QStringLiteral("VALOR01")] = g.soma;
    }
    linhas.gravar(banco, rel, operador);
}

// ---- economic-category statement ----

namespace {

// One printed line with a revenue side and, optionally, an expense side. The block in tipo
// together with the revenue code forms the row's key, so that pair must stay unique in the table.
struct LinhaCategoria {
    const char* sit;
    const char* tipo;
    const char* receita;
    const char* descReceita;
    // Empty when the line has no expense beside it; the expense lookup then leaves the line out.
    const char* despesa;
    const char* descDespesa;
    // Source of the collected amount when the mode is not the proposal. Propria takes the TBRECFOR
    // total of the line's own code, Deducoes adds up the deduction codes, and Total takes nothing
    // because its figure is computed at the end.
    enum { Total, Propria, Deducoes } arrecadado;
};

// The order of the entries matters. The rows are inserted in this order and later addressed by the
// same index, and the reserves are written to positions 0 and 1, so an entry put before those two
// would move the reserves to other lines.
const LinhaCategoria kLinhasCategoria[] = {
    {"001", "0001", "1000000000", "RECEITAS CORRENTES", "3000000000", "DESPESAS CORRENTES", LinhaCategoria::Total},
    {"002", "0001", "1100000000", "IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIAS", "3100000000",
     "PESSOAL E ENCARGO SOCIAL", LinhaCategoria::Propria},
    {"003", "0001", "1200000000", "CONTRIBUIÇÕES", "3200000000", "JUROS E ENCARGOS DA DÍVIDA", LinhaCategoria::Propria},
    {"004", "0001", "1300000000", "RECEITAS PATRIMONIAL", "3300000000", "OUTRAS DESPESAS CORRENTES",
     LinhaCategoria::Propria},
    {"005", "0001", "1400000000", "RECEITAS AGROPECUARIA", "", "", LinhaCategoria::Propria},
    {"006", "0001", "1500000000", "TRANSFERENCIA INDUSTRIAIS", "", "", LinhaCategoria::Propria},
    {"007", "0001", "1600000000", "RECEITAS DE SERVICOS", "", "", LinhaCategoria::Propria},
    {"008", "0001", "1700000000", "TRANSFERÊNCIAS CORRENTES", "", "", LinhaCategoria::Propria},
    {"009", "0001", "1900000000", "OUTRAS RECEITAS CORRENTES", "", "", LinhaCategoria::Propria},
    {"010", "0001", "7000000000", "RECEITAS INTRA-ORÇAMENTÁRIAS", "", "", LinhaCategoria::Total},
    {"011", "0001", "7200000000", "RECEITAS INTRA-ORÇAMENTÁRIAS", "", "", LinhaCategoria::Propria},
    {"012", "0001", "7900000000", "OUTRAS RECEITAS CORRENTES", "", "", LinhaCategoria::Propria},
    {"013", "0001", "9000000000", "RECEITAS DE DEDUÇÃO", "", "", LinhaCategoria::Deducoes},
    {"014", "0002", "2000000000", "RECEITAS DE CAPITAL", "4000000000", "DESPESAS DE CAPITAL", LinhaCategoria::Total},
    {"015", "0002", "2100000000", "OPERAÇÕES DE CRÉDITOS", "4400000000", "INVESTIMENTOS", LinhaCategoria::Propria},
    {"016", "0002", "2200000000", "ALIENAÇÕES DE BENS", "4500000000", "INVERÇÕES FINANCEIRAS", LinhaCategoria::Propria},
    {"017", "0002", "2300000000", "AMORTIZAÇÃO DE EMPRESTIMOS", "4600000000", "AMORTIZAÇÃO DA DÍVIDA",
     LinhaCategoria::Propria},
    {"018", "0002", "2400000000", "TRANSFÊRENCIA DE CAPITAL", "", "", LinhaCategoria::Propria},
    {"019", "0002", "2500000000", nullptr, "", "", LinhaCategoria::Propria},
};

// In this statement VALOR01 and VALOR03 hold the revenue and expense detail, VALOR02 and VALOR04
// their block totals, and VALOR05 the reserves.
const QString kColunaValor1 = QStringLiteral("VALOR01"), kColunaValor2 = QStringLiteral("VALOR02"),
              kColunaValor3 = QStringLiteral("VALOR03"), kColunaValor4 = QStringLiteral("VALOR04"),
              kColunaValor5 = QStringLiteral("VALOR05");

} // namespace

namespace {

// The deductions of the ordinary codes collected up to `competencia`, by
// two-digit origin, positive, in the scope of the last monthly update.
QHash<QString, Currency> deducoesCodigosComuns(db::Database& banco, const QString& competencia)
{
    // A work group's update keeps its group as the mark; none yet is every body.
    const db::Value marcador = banco.value(kSqlMarcadorAtualizacao);
    const int m = marcador.isNull() ? 99 : marcador.asInt();
    const EscopoPacote escopo = escopoUltimaAtualizacao(m, m, {});
    db::Params params{{QStringLiteral("competencia"), competencia}};
    // Receives params as well as returning the filter text, so it has to run before the text is
    // completed and the parameters are bound.
    const QString filtro = escopo.contas(QStringLiteral("CODCONTA"), params);
    db::Query q(banco);
    q.setSql(kSqlDeducoesCodigosComuns.arg(filtro));
    q.bind(params);
    q.open();
    QHash<QString, Currency> deducoes;
    for (; !q.eof(); q.next())
        deducoes.insert(q.field(0).asString(), q.field(1).asCurrency());
    return deducoes;
}

} // namespace

void GerarDemonstrativoCategoriaEconomica(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                          const QString& operador)
{
    // Without a competência the deductions are taken up to December: year 2024 gives "122024".
    GerarDemonstrativoCategoriaEconomica(banco, rel, ano, modo, operador, QStringLiteral("12") + ano);
}

// Works in passes over the same rows: fixed lines with the collected revenue, deductions moved to
// their own line, forecasts in proposal mode, expenses, reserves, and finally the totals. The
// totals must come last, because they add up what the earlier passes left in VALOR01 and VALOR03.
void GerarDemonstrativoCategoriaEconomica(db::Database& banco, const QString& rel, const QString& ano, int modo,
                                          const QString& operador, const QString& competencia)
{
    QHash<QString, Currency> arrecadado;
    if (modo != kModoProposta) {
        db::Query q(banco);
        q.setSql(kSqlArrecadado);
        q.open();
        for (; !q.eof(); q.next())
            arrecadado.insert(q.field(0).asString().trimmed(), q.field(1).asCurrency());
    }

    LinhasRel01 linhas;
    // Each line is inserted even when it has no amount, so the statement keeps its fixed shape and
    // the later passes can count on the rows being there.
    for (const LinhaCategoria& c : kLinhasCategoria) {
        const QString receita = QString::fromLatin1(c.receita);
        const QString despesa = QString::fromLatin1(c.despesa);
        auto& l = linhas.inserir(chavePartes({QString::fromLatin1(c.tipo), receita}));
        l[QStringLiteral("TIPO")] = QString::fromLatin1(c.tipo);
        l[QStringLiteral("SIT")] = QString::fromLatin1(c.sit);
        l[QStringLiteral("REFERENCIA1")] = receita;
        l[QStringLiteral("DESC0")] = c.descReceita ? QString::fromUtf8(c.descReceita) : kDescOutrasReceitasCapital;
        if (!despesa.isEmpty()) {
            l[QStringLiteral("REFERENCIA2")] = despesa;
            l[QStringLiteral("DESC1")] = QString::fromUtf8(c.descDespesa);
        }
        // A Total line must stay without VALOR01 here. The last pass sums VALOR01 over the whole
        // block, that line included, so its own TBRECFOR total would count the same revenue twice.
        if (modo == kModoProposta || c.arrecadado == LinhaCategoria::Total)
            continue;
        if (c.arrecadado == LinhaCategoria::Propria) {
            if (arrecadado.contains(receita))
                l[kColunaValor1] = arrecadado.value(receita);
        } else {
            // These totals are added with the sign TBRECFOR gives them, whereas the forecast
            // deductions further down are negated.
            for (const char* d : {"9100000000", "9500000000", "9700000000"})
                if (arrecadado.contains(QString::fromLatin1(d)))
                    LinhasRel01::somar(l, kColunaValor1, arrecadado.value(QString::fromLatin1(d)));
        }
    }
    if (modo != kModoProposta) {
        // Moved from the category the update netted them into to the
        // deductions' line; an origin without a line of its own keeps them
        // where they are, so the statement's total stays the update's.
        const int deducoes = linhas.achar(chavePartes({QStringLiteral("0001"), QStringLiteral("9000000000")}));
        const QHash<QString, Currency> porOrigem = deducoesCodigosComuns(banco, competencia);
        for (auto d = porOrigem.cbegin(); d != porOrigem.cend(); ++d) {
            const QString& origem = d.key();
            const Currency valor = d.value();
            for (const LinhaCategoria& c : kLinhasCategoria) {
                const QString receita = QString::fromLatin1(c.receita);
                if (c.arrecadado != LinhaCategoria::Propria || receita != origem + QStringLiteral("00000000"))
                    continue;
                LinhasRel01::somar(linhas[linhas.achar(chavePartes({QString::fromLatin1(c.tipo), receita}))],
                                   kColunaValor1, valor);
                LinhasRel01::somar(linhas[deducoes], kColunaValor1, -valor);
            }
        }
    }
    // The expense lines of a block, by their expense code.
    QHash<QString, int> porDespesa;
    // The index in kLinhasCategoria serves as the row index in linhas too, since one row was
    // inserted per entry in the same order. Entries without an expense code are skipped, or they
    // would overwrite one another under the same key.
    for (int i = 0; i < int(std::size(kLinhasCategoria)); ++i)
        if (*kLinhasCategoria[i].despesa)
            porDespesa.insert(chavePartes({QString::fromLatin1(kLinhasCategoria[i].tipo),
                                           QString::fromLatin1(kLinhasCategoria[i].despesa)}),
                              i);

    if (modo == kModoProposta) {
        db::Query q(banco);
        q.setSql(kSqlPrevisoes);
        q.bind(QStringLiteral("ano"), ano);
        q.open();
        QString bloco = QStringLiteral("0001");
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(QStringLiteral("CODIGO")).asString().trimmed();
            // A forecast goes to the line of its two-digit origin: code 1112500000 adds to
            // 1100000000 in block 0001, and 2410000000 to 2400000000 in block 0002.
            QString linha = codigo.left(2) + QStringLiteral("00000000");
            const QChar d = codigo.isEmpty() ? QChar() : codigo.at(0);
            if (d == QLatin1Char('1'))
                bloco = QStringLiteral("0001");
            else if (d == QLatin1Char('2'))
                bloco = QStringLiteral("0002");
            else if (d == QLatin1Char('7')) {
                bloco = QStringLiteral("0001");
                linha = QStringLiteral("7900000000");
            }
            // Every deduction lowers line 9000000000, whatever its code.
            if (d == QLatin1Char('9') || q.field(QStringLiteral("TIPO_LANC")).asInt() >= 3) {
                // Comes after the tests on the first digit so that it overrides them: a code
                // beginning with 17 and TIPO_LANC 3 goes to the deductions' line and not to
                // 1700000000.
                bloco = QStringLiteral("0001");
                linha = QStringLiteral("9000000000");
            }
            // An origin without a line in the table, such as 18, is not found and its forecast
            // stays out of the statement.
            const int i = linhas.achar(chavePartes({bloco, linha}));
            if (i < 0)
                continue;
            const Currency v = q.field(QStringLiteral("VL_PROPOSTA")).asCurrency();
            // A forecast deduction of 50.00 enters as -50.00, so adding the statement's revenue
            // totals gives the net amount.
            LinhasRel01::somar(linhas[i], kColunaValor1, linha == QLatin1String("9000000000") ? -v : v);
        }
    }

    db::Query dot(banco);
    dot.setSql(kSqlDotacoes);
    dot.bind(QStringLiteral("ano"), ano);
    dot.open();
    // Reads the row on which dot currently stands, so it has to be called inside a loop over dot
    // and before the next step.
    auto valorDespesa = [&] {
        if (modo == kModoProposta)
            return dot.field(QStringLiteral("VL_PROPOSTA")).asCurrency();
        return dot.field(QStringLiteral("VL_VEMES")).asCurrency() +
               dot.field(QStringLiteral("VL_VEATMES")).asCurrency();
    };
    QString bloco = QStringLiteral("0001");
    // The same result is walked twice, here and for the reserves, so each loop goes back to the
    // first row.
    for (dot.first(); !dot.eof(); dot.next()) {
        const QString ndesp = dot.field(QStringLiteral("NDESP")).asString().trimmed();
        if (ndesp.startsWith(QLatin1Char('3')))
            bloco = QStringLiteral("0001");
        else if (ndesp.startsWith(QLatin1Char('4')))
            bloco = QStringLiteral("0002");
        // Nature 3390300000 gives key 0001|3300000000 and adds to the line that has that expense
        // beside its revenue. Natures beginning with 7 or 9 match no expense line and get -1 here;
        // the next loop takes them up.
        const int i = porDespesa.value(chavePartes({bloco, ndesp.left(2) + QStringLiteral("00000000")}), -1);
        if (i >= 0)
            LinhasRel01::somar(linhas[i], kColunaValor3, valorDespesa());
    }
    // Reserves: only shown beside the first two lines, in no total.
    for (dot.first(); !dot.eof(); dot.next()) {
        const QString ndesp = dot.field(QStringLiteral("NDESP")).asString().trimmed();
        int i = -1;
        QString desc;
        if (ndesp.startsWith(QLatin1Char('7'))) {
            // This index and the 1 below are positions in kLinhasCategoria, the lines of
            // 1000000000 and 1100000000. The reserve only shares the printed line and has nothing
            // to do with that line's revenue.
            i = 0;
            desc = QStringLiteral("Reserva do RPPS");
        } else if (ndesp.startsWith(QLatin1Char('9'))) {
            i = 1;
            desc = QStringLiteral("Reserva de Contigencia");
        }
        if (i < 0)
            continue;
        LinhasRel01::somar(linhas[i], kColunaValor5, valorDespesa());
        linhas[i][QStringLiteral("DESC2")] = desc;
    }

    Currency recCorrente, despCorrente, recCapital, despCapital, intra, deducoes;
    for (int i = 0; i < int(std::size(kLinhasCategoria)); ++i) {
        auto& l = linhas[i];
        const QChar d = QLatin1Char(kLinhasCategoria[i].receita[0]);
        const bool corrente = QLatin1String(kLinhasCategoria[i].tipo) == QLatin1String("0001");
        // Lines beginning with 7 and 9 belong to block 0001 but carry totals of their own. With
        // 1000.00 of current revenue, 50.00 under 7 and -80.00 of deductions, VALOR02 shows those
        // three figures on three lines and not a single 970.00.
        if (corrente && d != QLatin1Char('7') && d != QLatin1Char('9')) {
            recCorrente += l[kColunaValor1].asCurrency();
            despCorrente += l[kColunaValor3].asCurrency();
        } else if (!corrente) {
            recCapital += l[kColunaValor1].asCurrency();
            despCapital += l[kColunaValor3].asCurrency();
        }
        if (d == QLatin1Char('7'))
            intra += l[kColunaValor1].asCurrency();
        if (d == QLatin1Char('9'))
            deducoes += l[kColunaValor1].asCurrency();
    }
    // Relies on the codes asked for below being entries of kLinhasCategoria; taking one out of
    // that table means taking its total out here as well.
    auto linha = [&](const char* tipo, const char* codigo) -> LinhasRel01::Linha& {
        return linhas[linhas.achar(chavePartes({QString::fromLatin1(tipo), QString::fromLatin1(codigo)}))];
    };
    linha("0001", "1000000000")[kColunaValor2] = recCorrente;
    linha("0001", "1000000000")[kColunaValor4] = despCorrente;
    linha("0002", "2000000000")[kColunaValor2] = recCapital;
    linha("0002", "2000000000")[kColunaValor4] = despCapital;
    linha("0001", "7000000000")[kColunaValor2] = intra;
    linha("0001", "9000000000")[kColunaValor2] = deducoes;
    linhas.gravar(banco, rel, operador);
}

} // namespace tavrin
