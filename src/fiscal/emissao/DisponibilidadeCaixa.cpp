#include "fiscal/emissao/DisponibilidadeCaixa.h"

#include "db/DataModule.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"

#include <QHash>

#include <map>

namespace tavrin {

namespace {

LinhaAnexoV linha(int sequencia, const char* sit, const char* tipo, const char* descricao,
                  std::initializer_list<const char*> fontes)
{
    LinhaAnexoV l{sequencia, QString::fromLatin1(sit), QString::fromLatin1(tipo), QString::fromUtf8(descricao), {}};
    for (const char* f : fontes)
        l.fontes << QString::fromLatin1(f);
    return l;
}

// From 2019 both statements keep (a) .. (i) in VALOR01 .. VALOR10.
constexpr ColunasAnexoV kColunas2019{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// 2018: (a) VALOR06, (b) VALOR03, (c) VALOR02, (d) VALOR04, (e) VALOR07,
// (f) VALOR09, (g) VALOR01, (h) VALOR05, cancelled VALOR08, no (i).
constexpr ColunasAnexoV kColunas2018{5, 2, 1, 3, 6, 8, 0, 4, 7, -1};

EdicaoAnexoV montarExecutivo()
{
    return {QStringLiteral("Executivo"),
            {
                linha(1, "02", "0001", "Recursos Ordinários", {"001"}),
                linha(2, "03", "0001", "Outros Recursos não Vinculados", {"090"}),
                linha(3, "04", "0002", "Receitas de Impostos e Transf. Impostos - Educação", {"111", "150"}),
                linha(4, "05", "0002", "Transferências do FUNDEB",
                      {"112", "114", "113", "115", "118", "119", "151", "152"}),
                linha(5, "06", "0002", "Outros Recursos Vinculados à Educação",
                      {"120", "121", "122", "123", "124", "125", "130", "140", "190", "199"}),
                linha(6, "07", "0002", "Receitas de Impostos e Transf. Impostos - Saúde", {"211", "250"}),
                linha(7, "08", "0002", "Outros Recursos Vinculados à Saúde",
                      {"212", "213", "214", "215", "220", "230", "240", "290"}),
                linha(8, "09", "0002", "Recursos Vinculados à Assistência Social", {"311", "312", "390"}),
                linha(9, "10", "0002", "Recursos Vinculados ao RPPS - Plano Previdenciário", {"410", "430"}),
                linha(10, "11", "0002", "Recursos Vinculados ao RPPS - Plano Financeiro", {"420"}),
                linha(11, "12", "0002", "Recursos Oper. Crédito (exceto Educação e Saúde)", {"920"}),
                linha(12, "13", "0002", "Recursos de Alienação de Bens/Ativos", {"930"}),
                linha(13, "14", "0002", "Outras Recursos Vinculadas",
                      {"450", "510", "520", "530", "540", "610", "620", "630", "910", "940", "950", "971", "972", "979",
                       "980", "990", "991", "992", "993"}),
            },
            kColunas2019,
            EscopoAnexoV::Executivo,
            false,
            // The consortium amount goes on the ordinary resources, a class-I row
            // (the class whose (f) the layout totals).
            1};
}

EdicaoAnexoV montarLegislativo()
{
    return {QStringLiteral("Legislativo"),
            {
                linha(1, "02", "0001", "Recursos Ordinários", {"001"}),
                linha(2, "03", "0001", "Outros Recursos não Vinculados", {"090"}),
                linha(3, "04", "0002", "Recursos Vinculados ao RPPS", {"410", "420", "430"}),
                linha(4, "05", "0002", "Recursos Operações de Crédito", {"920"}),
                linha(5, "06", "0002", "Recursos de Alienação de Bens/Ativos", {"930"}),
                linha(6, "07", "0002", "Recursos Vinculados a Precatórios", {"971"}),
                linha(7, "08", "0002", "Recursos Vinculados a Depósitos Judiciais", {"972"}),
                linha(8, "09", "0002", "Outras Recursos Vinculadas",
                      {"450", "510", "520", "530", "540", "610", "620", "630", "910", "940", "950", "979", "980", "990",
                       "991", "992"}),
            },
            kColunas2019,
            EscopoAnexoV::Legislativo,
            false,
            1};
}

EdicaoAnexoV montarDisponibilidade2018()
{
    return {QStringLiteral("2018"),
            {
                linha(1, "02", "0001", "Receitas de Impostos e Transf. Impostos - Educação", {"111"}),
                linha(2, "03", "0001", "Transferências do FUNDEB 60%", {"112", "114"}),
                linha(3, "04", "0001", "Transferências do FUNDEB 40%", {"113", "115"}),
                linha(4, "05", "0001", "Outros Recursos Destinados à Educação",
                      {"120", "121", "122", "123", "124", "125", "130", "140", "190"}),
                linha(5, "06", "0001", "Receitas de Impostos e Transf. Impostos - Saúde", {"211"}),
                linha(6, "07", "0001", "Outros Recursos Destinados à Saúde",
                      {"212", "213", "214", "215", "220", "230", "240", "290"}),
                linha(7, "08", "0001", "Recursos Destinados à Assistência Social", {"311", "312", "390"}),
                linha(8, "09", "0001", "Recursos destinados ao RPPS - Plano Previdenciário", {"410"}),
                linha(9, "10", "0001", "Recursos destinados ao RPPS - Plano Financeiro", {"420"}),
                linha(10, "11", "0001", "Recursos Oper. Crédito (exceto Educação e Saúde)", {"920"}),
                linha(11, "12", "0001", "Recursos de Alienação de Bens/Ativos", {"930"}),
                linha(12, "13", "0001", "Outras Destinações Vinculadas de Recursos",
                      {"450", "910", "950", "970", "980", "990", "991", "992"}),
                linha(13, "15", "0002", "Recursos Ordinários", {"001"}),
                linha(14, "16", "0002", "Outros Recursos não Vinculados", {"090"}),
            },
            kColunas2018,
            EscopoAnexoV::UnidadeGestora,
            true,
            13};
}

// The organs whose commitments and restos a pagar count (:rpps, and :ug for
// the working unit's scope).
QString sqlOrgaos(EscopoAnexoV escopo)
{
    switch (escopo) {
    case EscopoAnexoV::Executivo:
        return QStringLiteral("select CODIGO from TBORGAO where PODER <> '1' and CODIGO <> :rpps");
    case EscopoAnexoV::Legislativo:
        return QStringLiteral("select CODIGO from TBORGAO where PODER = '1' and CODIGO <> :rpps");
    case EscopoAnexoV::UnidadeGestora:
        break;
    }
    return QStringLiteral("select CODIGO from TBORGAO where UND_GESTORA = :ug and CODIGO <> :rpps");
}

// The commitments up to the competência (:c) of the organs ({orgaos}), each
// with its fonte; the rows that move them are summed by commitment and
// added up by the fonte of their commitment in memory (one read of each
// table instead of a join per row).
const QString kSqlEmpenhos =
    QStringLiteral("select NEMP, FONTE, VALOR from TBEMPENHO where MMAA <= :c and ORGAO in ({orgaos})");
const QString kSqlPagoEmpenhos = QStringLiteral(
    "select NEMP, sum(iif(TPLANCAMENTO = 1, VL_EMP, 0)), sum(iif(TPLANCAMENTO = 2, VL_EMP, 0)) "
    "from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and MMAA <= :c and NEMP is not null "
    "group by NEMP");
// Annulments, and those of unliquidated commitments for insufficient funds.
const QString kSqlAnulado =
    QStringLiteral("select EMPENHO, sum(VALOR), sum(iif(LIQUIDADO = 'N' and TIPO_MOTIVO = 1, VALOR, 0)) "
                   "from TBESTORNOEMP where MMAA <= :c group by EMPENHO");
// Liquidations ({tabela} TBLIQUIDACAO) or their reversals (TBESTORNOLIQ).
const QString kSqlLiquidado = QStringLiteral(
    "select EMPENHO, sum(VALOR) from {tabela} where MMAA <= :c and ORGAO in ({orgaos}) group by EMPENHO");
// Restos a pagar of earlier years: the base rows ({saldo} the balance
// column, {base} their condition), their payments ({pago} the paid column)
// and their cancellations ({liquidado} LIQUIDADO); a payment or a
// cancellation counts for the fonte of the row it settles.
const QString kSqlRestos = QStringLiteral(
    "select r.FONTE, sum(r.{saldo}) from TBRESTOSAPG r where {base} r.ORGAO in ({orgaos}) group by r.FONTE");
const QString kSqlPagoRestos = QStringLiteral(
    "select r.FONTE, sum(iif(x.TPLANCAMENTO = 1, x.{pago}, 0)), sum(iif(x.TPLANCAMENTO = 2, x.{pago}, 0)) "
    "from TBCAIXA x join TBRESTOSAPG r on r.NEMP = x.NEMP_RP and r.ANO = x.ANO_RP "
    "where x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO in (1, 2) and x.MMAA <= :c and {base} r.ORGAO in ({orgaos}) "
    "group by r.FONTE");
const QString kSqlCanceladoRestos = QStringLiteral(
    "select r.FONTE, sum(k.VALOR) from TBCANCEL_RESTOS k join TBRESTOSAPG r on r.NEMP = k.NEMP and r.ANO = k.ANO "
    "where k.LIQUIDADO = '{liquidado}' and k.MMAA <= :c and {base} r.ORGAO in ({orgaos}) group by r.FONTE");

// The restos a pagar of one kind: não processados into (d), processados into (b).
struct RestosAnexoV {
    const char* saldo;
    const char* base; // the condition on the base rows
    const char* pago;
    const char* liquidado;
    bool soComSaldo; // only the fontes whose balance adds up above zero
};
const RestosAnexoV kNaoProcessados{"VALOR_RP_NP", "r.VALOR_RP_NP > 0 and", "VL_PG_RPNP", "N", false};
const RestosAnexoV kProcessados{"VALOR_RP_P", "", "VL_PG_RPP", "S", true};

QString preencher(QString sql, const QString& orgaos, const RestosAnexoV* r = nullptr,
                  const QString& tabela = QString())
{
    sql.replace(QStringLiteral("{orgaos}"), orgaos);
    sql.replace(QStringLiteral("{tabela}"), tabela);
    if (r) {
        sql.replace(QStringLiteral("{saldo}"), QLatin1String(r->saldo));
        sql.replace(QStringLiteral("{base}"), QLatin1String(r->base));
        sql.replace(QStringLiteral("{pago}"), QLatin1String(r->pago));
        sql.replace(QStringLiteral("{liquidado}"), QLatin1String(r->liquidado));
    }
    return sql;
}

using SomasPorFonte = std::map<QString, std::vector<Currency>>;

// The rows of a read.
std::vector<std::vector<db::Value>> ler(db::Database& banco, const QString& sql, const db::Params& p)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    return q.takeRows();
}

// The sums of a read by its first column, the fonte.
SomasPorFonte somarPorFonte(db::Database& banco, const QString& sql, const db::Params& p)
{
    SomasPorFonte r;
    for (const auto& linha : ler(banco, sql, p)) {
        std::vector<Currency> v;
        for (std::size_t i = 1; i < linha.size(); ++i)
            v.push_back(linha[i].asCurrency());
        r[linha[0].asString().trimmed()] = std::move(v);
    }
    return r;
}

// The commitments read: the fonte of each, and their sum by fonte.
struct EmpenhosAnexoV {
    QHash<qint64, QString> fonte;
    SomasPorFonte empenhado;
};

EmpenhosAnexoV lerEmpenhos(db::Database& banco, const QString& sql, const db::Params& p)
{
    EmpenhosAnexoV r;
    for (const auto& linha : ler(banco, sql, p)) {
        const QString fonte = linha[1].asString().trimmed();
        r.fonte.insert(linha[0].asInteger(), fonte);
        std::vector<Currency>& v = r.empenhado[fonte];
        v.resize(1);
        v[0] += linha[2].asCurrency();
    }
    return r;
}

// The sums of a read by commitment (first column), added up by the fonte of
// the commitments read; the rows of other commitments count nowhere.
SomasPorFonte somarPorFonteDoEmpenho(db::Database& banco, const QString& sql, const db::Params& p,
                                     const EmpenhosAnexoV& empenhos)
{
    SomasPorFonte r;
    for (const auto& linha : ler(banco, sql, p)) {
        if (linha[0].isNull())
            continue;
        const auto f = empenhos.fonte.constFind(linha[0].asInteger());
        if (f == empenhos.fonte.cend())
            continue;
        std::vector<Currency>& v = r[*f];
        v.resize(linha.size() - 1);
        for (std::size_t i = 1; i < linha.size(); ++i)
            v[i - 1] += linha[i].asCurrency();
    }
    return r;
}

Currency em(const SomasPorFonte& s, const QString& fonte, std::size_t i = 0)
{
    const auto it = s.find(fonte);
    return it == s.end() ? Currency() : it->second[i];
}

void somarEm(LinhaAnexo& l, int coluna, Currency v)
{
    auto& cel = l.valor[std::size_t(coluna)];
    cel = cel.value_or(Currency()) + v;
}

// "MM/01/AAAA" of the month after the competência (January of the next year after December).
QString fimDoPeriodo(const QString& competencia)
{
    const int mes = competencia.left(2).toInt();
    const int ano = competencia.mid(2, 4).toInt();
    if (mes >= 12)
        return QStringLiteral("01/01/%1").arg(ano + 1);
    return QStringLiteral("%1/01/%2").arg(mes + 1, 2, 10, QLatin1Char('0')).arg(ano);
}

// The managing units whose bank accounts make the cash, as quoted list text.
QString unidadesDoCaixa(db::Database& banco, const ContextoAnexo& c, EscopoAnexoV escopo)
{
    QStringList ugs;
    if (escopo == EscopoAnexoV::Executivo) {
        db::Query q(banco);
        q.setSql(
            QStringLiteral("select distinct UND_GESTORA from TBORGAO where PODER <> '1' and UND_GESTORA is not null"));
        q.open();
        for (; !q.eof(); q.next())
            ugs << QLatin1Char('\'') + q.field(0).asString().trimmed() + QLatin1Char('\'');
    } else {
        ugs << QLatin1Char('\'') + c.unidadeGestora + QLatin1Char('\'');
    }
    return ugs.join(QStringLiteral(", "));
}

} // namespace

const EdicaoAnexoV& edicaoAnexoVExecutivo()
{
    static const EdicaoAnexoV e = montarExecutivo();
    return e;
}
const EdicaoAnexoV& edicaoAnexoVLegislativo()
{
    static const EdicaoAnexoV e = montarLegislativo();
    return e;
}
const EdicaoAnexoV& edicaoAnexoV2018()
{
    static const EdicaoAnexoV e = montarDisponibilidade2018();
    return e;
}

QString listaFontesAnexoV(const LinhaAnexoV& l)
{
    QStringList v;
    for (const QString& f : l.fontes)
        v << QLatin1Char('\'') + f + QLatin1Char('\'');
    return v.join(u',');
}

DivisaoAnexoV dividirEmpenhosAnexoV(Currency e, Currency l, Currency p, bool divisao2018)
{
    if (p >= e)
        return {};
    if (divisao2018)
        return {l - p, e - l};
    // Liquidated above committed: all the unpaid part is liquidated.
    if (l - p > e - p)
        return {e - p, Currency()};
    return {l - p, e - l};
}

LinhasAnexo montarDisponibilidadeCaixa(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoV& edicao)
{
    const auto financeiro = db::sharedModule<TdmRelFinanceiro>(banco);
    const ColunasAnexoV& col = edicao.colunas;
    LinhasAnexo linhas;
    std::map<QString, std::size_t> linhaDaFonte;
    for (const LinhaAnexoV& l : edicao.linhas) {
        LinhaAnexo& nova = linhas.adicionar(l.sequencia, l.tipo, {}, l.descricao);
        nova.sit = l.sit;
        for (const QString& f : l.fontes)
            linhaDaFonte.emplace(f, std::size_t(linhas.tamanho() - 1));
    }

    // Cash and other financial obligations of each row's fontes.
    const QString fim = fimDoPeriodo(c.competencia);
    const QString ugs = unidadesDoCaixa(banco, c, edicao.escopo);
    // Each balance read once for the fontes of every row, then added up by row.
    QStringList todas;
    for (const LinhaAnexoV& l : edicao.linhas)
        todas << listaFontesAnexoV(l);
    const auto porFonte = [](const std::vector<SaldoFonte>& saldos) {
        std::map<QString, Currency> m;
        for (const SaldoFonte& s : saldos)
            m[s.fonte] = s.saldo;
        return m;
    };
    const std::map<QString, Currency> bancos =
        porFonte(SaldosContaPorFonte(0, fim, QStringLiteral("N"), todas.join(u','), ugs));
    const std::map<QString, Currency> extras = porFonte(SaldosExtraPorFonte(0, fim, todas.join(u','), ugs));
    for (std::size_t k = 0; k < edicao.linhas.size(); ++k) {
        Currency a, e;
        QStringList vistas;
        for (const QString& f : edicao.linhas[k].fontes) {
            // A fonte twice on a row counts once, as in one list of its fontes.
            if (vistas.contains(f))
                continue;
            vistas << f;
            if (const auto it = bancos.find(f); it != bancos.end())
                a += it->second;
            if (const auto it = extras.find(f); it != extras.end())
                e += it->second;
        }
        LinhaAnexo& l = linhas.linhas()[k];
        l.valor[std::size_t(col.a)] = a;
        l.valor[std::size_t(col.e)] = -e;
    }

    const QString orgaos = sqlOrgaos(edicao.escopo);
    db::Params p{{QStringLiteral("c"), c.competencia},
                 {QStringLiteral("rpps"), c.parametros.texto(QStringLiteral("ORGAORPPS"))}};
    if (edicao.escopo == EscopoAnexoV::UnidadeGestora)
        p.emplace_back(QStringLiteral("ug"), c.unidadeGestora);
    const auto linhaDe = [&](const QString& fonte) -> LinhaAnexo* {
        const auto it = linhaDaFonte.find(fonte);
        return it == linhaDaFonte.end() ? nullptr : &linhas.linhas()[it->second];
    };

    // The year's commitments: the unpaid part split between (c) and (h).
    const EmpenhosAnexoV empenhos = lerEmpenhos(banco, preencher(kSqlEmpenhos, orgaos), p);
    const auto porEmpenho = [&](const QString& sql) { return somarPorFonteDoEmpenho(banco, sql, p, empenhos); };
    const SomasPorFonte pago = porEmpenho(kSqlPagoEmpenhos);
    const SomasPorFonte anulado = porEmpenho(kSqlAnulado);
    const SomasPorFonte liquidado =
        porEmpenho(preencher(kSqlLiquidado, orgaos, nullptr, QStringLiteral("TBLIQUIDACAO")));
    const SomasPorFonte estornado =
        porEmpenho(preencher(kSqlLiquidado, orgaos, nullptr, QStringLiteral("TBESTORNOLIQ")));
    for (const auto& [fonte, v] : empenhos.empenhado) {
        LinhaAnexo* l = linhaDe(fonte);
        if (!l)
            continue;
        const Currency e = v[0] - em(anulado, fonte);
        const Currency liq = em(liquidado, fonte) - em(estornado, fonte);
        const Currency pg = em(pago, fonte) - em(pago, fonte, 1);
        const DivisaoAnexoV d = dividirEmpenhosAnexoV(e, liq, pg, edicao.divisao2018);
        somarEm(*l, col.c, d.c);
        somarEm(*l, col.h, d.h);
        somarEm(*l, col.cancelado, em(anulado, fonte, 1));
    }

    // Restos a pagar of earlier years: what remains of each kind to pay.
    for (const auto& [r, coluna] : {std::pair{&kNaoProcessados, col.d}, std::pair{&kProcessados, col.b}}) {
        const SomasPorFonte base = somarPorFonte(banco, preencher(kSqlRestos, orgaos, r), p);
        const SomasPorFonte pagos = somarPorFonte(banco, preencher(kSqlPagoRestos, orgaos, r), p);
        const SomasPorFonte cancelados = somarPorFonte(banco, preencher(kSqlCanceladoRestos, orgaos, r), p);
        for (const auto& [fonte, v] : base) {
            LinhaAnexo* l = linhaDe(fonte);
            if (!l || (r->soComSaldo && v[0] <= Currency()))
                continue;
            somarEm(*l, coluna, (v[0] - em(cancelados, fonte)) - (em(pagos, fonte) - em(pagos, fonte, 1)));
        }
    }

    // The consortium insufficiency on its row; then (g) and (i) on every row.
    for (LinhaAnexo& l : linhas.linhas()) {
        if (l.sequencia == edicao.sequenciaConsorcio)
            l.valor[std::size_t(col.f)] = c.parametros.valor(QStringLiteral("VL_INSUFIC_CONSORCIO"));
        const Currency g = l.v(col.a) - (l.v(col.b) + l.v(col.c) + l.v(col.d) + l.v(col.e)) - l.v(col.f);
        l.valor[std::size_t(col.g)] = g;
        if (col.i >= 0)
            l.valor[std::size_t(col.i)] = g - l.v(col.h);
    }
    return linhas;
}

bool gerarDisponibilidadeCaixa(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoV& edicao)
{
    const LinhasAnexo linhas = montarDisponibilidadeCaixa(banco, c, edicao);
    gravarAnexo(banco, kRelatorioAnexoVRGF, c.cpf, linhas);
    return true;
}

bool GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(db::Database& banco, const ContextoAnexo& c)
{
    return gerarDisponibilidadeCaixa(banco, c, edicaoAnexoVExecutivo());
}

bool GerarRGF_AnexoV_DisponibilidadeCaixa_Legislativo(db::Database& banco, const ContextoAnexo& c)
{
    return gerarDisponibilidadeCaixa(banco, c, edicaoAnexoVLegislativo());
}

bool GerarRGF_AnexoV_DisponibilidadeCaixa_2018(db::Database& banco, const ContextoAnexo& c)
{
    return gerarDisponibilidadeCaixa(banco, c, edicaoAnexoV2018());
}

} // namespace tavrin
