#include "exports/siai/Anexos08e10_2020.h"

#include "db/ScalarReader.h"
#include "exports/siai/FormatacaoSiai.h"

namespace tavrin {

// clang-format off
const RecordLayout kRegistroA08_2020{QStringLiteral("SIAI A08_ registro"), 160, {
    {QStringLiteral("Rotulo"),    1, 11, Kind::Code, column(QStringLiteral("ROTULO"))},
    campoValorSiai(QStringLiteral("Valor1"), 12, QStringLiteral("V1")),
    campoValorSiai(QStringLiteral("Valor2"), 26, QStringLiteral("V2")),
    campoValorSiai(QStringLiteral("Valor3"), 40, QStringLiteral("V3")),
    {QStringLiteral("Brancos"),  54, 97, Kind::Text, constant({})},
    {QStringLiteral("Sequencia"), 151, 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};

// 157 characters, three fewer than its header and trailer: the court's
// layout of the detail record.
const RecordLayout kRegistroA10_2020{QStringLiteral("SIAI A10_ registro"), 157, {
    {QStringLiteral("TipoRegistro"), 1, 1, Kind::Text, constant(QStringLiteral("1"))},
    {QStringLiteral("Linha"),        2, 2, Kind::Code, column(QStringLiteral("LINHA"))},
    {QStringLiteral("Brancos1"),     4, 8, Kind::Text, constant({})},
    campoValorSiai(QStringLiteral("Coluna1"), 12, QStringLiteral("V1")),
    campoValorSiai(QStringLiteral("Coluna2"), 26, QStringLiteral("V2")),
    campoValorSiai(QStringLiteral("Coluna3"), 40, QStringLiteral("V3")),
    campoValorSiai(QStringLiteral("Coluna4"), 54, QStringLiteral("V4")),
    {QStringLiteral("Brancos2"),    68, 80, Kind::Text, constant({})},
    {QStringLiteral("Sequencia"),  148, 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};

const RecordLayout kRegistroA08_2018{QStringLiteral("SIAI A08_ registro (2018)"), 160, {
    {QStringLiteral("Rotulo"),    1, 11, Kind::Code, column(QStringLiteral("ROTULO"))},
    campoValorSiai(QStringLiteral("Valor1"), 12, QStringLiteral("V1")),
    campoValorSiai(QStringLiteral("Valor2"), 26, QStringLiteral("V2")),
    campoValorSiai(QStringLiteral("Valor3"), 40, QStringLiteral("V3")),
    campoValorSiai(QStringLiteral("Valor4"), 54, QStringLiteral("V4")),
    campoValorSiai(QStringLiteral("Valor5"), 68, QStringLiteral("V5")),
    {QStringLiteral("Brancos"),  82, 69, Kind::Text, constant({})},
    {QStringLiteral("Sequencia"), 151, 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

namespace {

const QString kSqlPrevisao =
    QStringLiteral("select sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = :ano and CODIGO starting with :prefixo");
// Entries of the first kind and reversals of the others add; the opposite subtracts.
const QString kSqlRealizado = QStringLiteral(
    "select sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) "
    "then VALOR when (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) "
    "then -VALOR else 0 end) "
    "from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA starting with :prefixo and MMAA <= :fim");
const QString kSqlLei =
    QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :ano and NDESP starting with :grupo");
const QString kSqlCreditos = QStringLiteral(
    "select sum(VALOR) from TBDECRETO where TIPO <> 'A' and NDESP starting with :grupo and MMAA <= :fim");
const QString kSqlAnulacoes =
    QStringLiteral("select sum(VALOR) from TBDECRETO where TIPO = 'A' and NDESP starting with :grupo and MMAA <= :fim");
const QString kSqlRemanejado = QStringLiteral(
    "select sum(VALOR) from TBREMANEJAMENTO where NDESP starting with :grupo and TIPO = :tipo and MMAA <= :comp");
const QString kSqlEmpenhado =
    QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= :fim and NDESP starting with :grupo");
const QString kEmpenhosGrupo =
    QStringLiteral("(select NEMP from TBEMPENHO where MMAA <= :fim and NDESP starting with :grupo)");
const QString kSqlEstornoEmp =
    QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= :fim and EMPENHO in ") + kEmpenhosGrupo;
const QString kSqlLiquidado =
    QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA <= :fim and EMPENHO in ") + kEmpenhosGrupo;
const QString kSqlEstornoLiq =
    QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where MMAA <= :fim and EMPENHO in ") + kEmpenhosGrupo;
const QString kSqlReceitaAnterior =
    QStringLiteral("select sum(VALOR) from TBRECEITAEXERCANT where RECEITA starting with '22'");
const QString kSqlDespesaAnterior =
    QStringLiteral("select sum(VALOR) from TBDESPESAEXERCANT where NDESP starting with '4'");

struct Periodo {
    QString ano, fim, comp;
};

Periodo periodo(db::Database& banco, const ValoresSiai& v)
{
    const QString fim = lerParametrosRREO(banco, v.competencia).texto(QStringLiteral("AN_FIM"));
    // Without the year's end month no movement is "up to F": the file would
    // be zeros that look like a year without capital expense.
    if (fim.isEmpty())
        throw FalhaArquivo(kMsgAnFimSiai);
    return {QString::number(v.ano), fim, v.competencia};
}

ReceitaCapitalSiai lerReceita(db::ScalarReader& r, const Periodo& p, const char* prefixo)
{
    const QString pre = QString::fromLatin1(prefixo);
    return {r.sum(kSqlPrevisao, {{QStringLiteral("ano"), p.ano}, {QStringLiteral("prefixo"), pre}}),
            r.sum(kSqlRealizado, {{QStringLiteral("prefixo"), pre}, {QStringLiteral("fim"), p.fim}})};
}

std::array<DespesaCapitalSiai, 4> lerGrupos(db::ScalarReader& r, const Periodo& p)
{
    std::array<DespesaCapitalSiai, 4> gs;
    for (std::size_t i = 0; i < gs.size(); ++i) {
        const QString g = QString::fromLatin1(kGruposCapitalSiai[i]);
        const db::Params ate{{QStringLiteral("grupo"), g}, {QStringLiteral("fim"), p.fim}};
        DespesaCapitalSiai& d = gs[i];
        d.lei = r.sum(kSqlLei, {{QStringLiteral("ano"), p.ano}, {QStringLiteral("grupo"), g}});
        d.creditos = r.sum(kSqlCreditos, ate);
        d.anulacoes = r.sum(kSqlAnulacoes, ate);
        for (const char* t : {"S", "A"})
            (*t == 'S' ? d.remanejadoDebito : d.remanejadoCredito) =
                r.sum(kSqlRemanejado, {{QStringLiteral("grupo"), g},
                                       {QStringLiteral("tipo"), QString::fromLatin1(t)},
                                       {QStringLiteral("comp"), p.comp}});
        d.empenhado = r.sum(kSqlEmpenhado, ate) - r.sum(kSqlEstornoEmp, ate);
        d.liquidado = r.sum(kSqlLiquidado, ate) - r.sum(kSqlEstornoLiq, ate);
    }
    return gs;
}

// The updated appropriation of annex 08, reallocations included.
Currency dotacao08(const DespesaCapitalSiai& d)
{
    return d.lei + d.creditos - d.anulacoes + d.remanejadoDebito - d.remanejadoCredito;
}

// Annex 10's appropriation: law and decrees.
Currency dotacao10(const DespesaCapitalSiai& d)
{
    return d.lei + d.creditos - d.anulacoes;
}

} // namespace

LinhasAnexo08 linhasAnexo08(const SomasAnexo08& s)
{
    const Currency prev = s.operacoesCredito.previsao, real = s.operacoesCredito.realizado;
    const auto grupo = [](const DespesaCapitalSiai& d) -> std::array<Currency, 3> {
        return {dotacao08(d), d.empenhado, dotacao08(d) - d.empenhado};
    };
    const std::array<Currency, 3> g4 = grupo(s.grupos[0]);
    return {{
        {prev, real, prev - real},
        g4,
        grupo(s.grupos[1]),
        grupo(s.grupos[2]),
        grupo(s.grupos[3]),
        {},
        {},
        g4,
        {prev - g4[0], g4[1] - real, g4[2] - (prev - real)},
    }};
}

LinhasAnexo08 linhasAnexo08_2019(const SomasAnexo08& s)
{
    // 2019's result line takes what was realised less what was committed:
    // the balance the revenue leaves, where 2020 reads it the other way.
    LinhasAnexo08 l = linhasAnexo08(s);
    const Currency prev = s.operacoesCredito.previsao, real = s.operacoesCredito.realizado;
    const DespesaCapitalSiai& d = s.grupos[0];
    const Currency dot = dotacao08(d);
    l[8] = {prev - dot, real - d.empenhado, (prev - real) - (dot - d.empenhado)};
    return l;
}

LinhasAnexo10 linhasAnexo10(const SomasAnexo10& s)
{
    LinhasAnexo10 l{};
    for (std::size_t i = 0; i < 4; ++i) {
        const ReceitaCapitalSiai& r = s.alienacoes[i];
        l[i] = {r.previsao, r.realizado, r.previsao - r.realizado, Currency()};
    }
    // Commitments still unprocessed at the year's end: committed less liquidated.
    const auto grupo = [&](const DespesaCapitalSiai& d) -> std::array<Currency, 4> {
        const Currency naoProcessado = s.dezembro ? d.empenhado - d.liquidado : Currency();
        return {dotacao10(d), d.liquidado, dotacao10(d) - (d.liquidado + naoProcessado), naoProcessado};
    };
    l[5] = l[6] = grupo(s.grupos[0]);
    l[7] = grupo(s.grupos[1]);
    l[8] = grupo(s.grupos[2]);
    l[9] = grupo(s.grupos[3]);
    const Currency aplicado = l[5][1] + l[5][3];
    const Currency c1 = s.receitaAnterior - s.despesaAnterior, c2 = s.alienacoes[0].realizado - aplicado;
    l[13] = {c1, c2, c1 - c2, Currency()};
    return l;
}

LinhasAnexo08_2018 linhasAnexo08_2018(const SomasAnexo08& s)
{
    const Currency prev = s.operacoesCredito.previsao, real = s.operacoesCredito.realizado;
    const DespesaCapitalSiai& d = s.grupos[0];
    const Currency dot = dotacao10(d);
    const Currency naoProcessado = s.dezembro ? d.empenhado - d.liquidado : Currency();
    const Currency aplicado = d.liquidado + naoProcessado;
    const std::array<Currency, 5> capital{dot, d.empenhado, d.liquidado, naoProcessado, dot - aplicado};
    return {{
        {prev, Currency(), real, Currency(), prev - real},
        capital,
        {},
        {},
        capital,
        {prev - dot, Currency(), real - aplicado, Currency(), (prev - real) - (dot - aplicado)},
    }};
}

LinhasAnexo10_2018 linhasAnexo10_2018(const SomasAnexo10& s)
{
    const LinhasAnexo10 l = linhasAnexo10(s);
    LinhasAnexo10_2018 r{};
    // Code 223 (line 4) and the zero line after the revenue (line 5) came in 2019.
    std::size_t j = 0;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (i != 3 && i != 4)
            r[j++] = l[i];
    return r;
}

SomasAnexo08 lerSomasAnexo08(db::Database& banco, const ValoresSiai& v)
{
    const Periodo p = periodo(banco, v);
    db::ScalarReader r(banco, db::TransactionOptions::readOnlySnapshot());
    SomasAnexo08 s{lerReceita(r, p, "21"), lerGrupos(r, p)};
    s.dezembro = p.fim.startsWith(QStringLiteral("12"));
    return s;
}

SomasAnexo10 lerSomasAnexo10(db::Database& banco, const ValoresSiai& v)
{
    const Periodo p = periodo(banco, v);
    db::ScalarReader r(banco, db::TransactionOptions::readOnlySnapshot());
    SomasAnexo10 s;
    const char* prefixos[] = {"22", "221", "222", "223"};
    for (std::size_t i = 0; i < 4; ++i)
        s.alienacoes[i] = lerReceita(r, p, prefixos[i]);
    s.grupos = lerGrupos(r, p);
    s.dezembro = p.fim.startsWith(QStringLiteral("12"));
    s.receitaAnterior = r.sum(kSqlReceitaAnterior);
    s.despesaAnterior = r.sum(kSqlDespesaAnterior);
    return s;
}

namespace {

void escreverLinhasAnexo08(const QString& arquivo, const ValoresSiai& v, const LinhasAnexo08& linhas)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A08_")), v.cabecalho());
    for (std::size_t i = 0; i < linhas.size(); ++i)
        a.escrever(kRegistroA08_2020, MapaValores{{QStringLiteral("ROTULO"), QStringLiteral("1  %1").arg(i + 1)},
                                                  {QStringLiteral("V1"), linhas[i][0]},
                                                  {QStringLiteral("V2"), linhas[i][1]},
                                                  {QStringLiteral("V3"), linhas[i][2]}});
    a.concluir();
}

template <std::size_t N>
void escreverLinhasAnexo10(const QString& arquivo, const ValoresSiai& v,
                           const std::array<std::array<Currency, 4>, N>& linhas)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A10_")), v.cabecalho());
    for (std::size_t i = 0; i < linhas.size(); ++i)
        a.escrever(kRegistroA10_2020,
                   MapaValores{{QStringLiteral("LINHA"), QString::number(i + 1).rightJustified(2, u' ')},
                               {QStringLiteral("V1"), linhas[i][0]},
                               {QStringLiteral("V2"), linhas[i][1]},
                               {QStringLiteral("V3"), linhas[i][2]},
                               {QStringLiteral("V4"), linhas[i][3]}});
    a.concluir();
}

} // namespace

void escreverAnexo08_2020(const QString& arquivo, const ValoresSiai& v, const SomasAnexo08& s)
{
    escreverLinhasAnexo08(arquivo, v, linhasAnexo08(s));
}

void escreverAnexo08_2019(const QString& arquivo, const ValoresSiai& v, const SomasAnexo08& s)
{
    escreverLinhasAnexo08(arquivo, v, linhasAnexo08_2019(s));
}

void escreverAnexo10_2020(const QString& arquivo, const ValoresSiai& v, const SomasAnexo10& s)
{
    escreverLinhasAnexo10(arquivo, v, linhasAnexo10(s));
}

void escreverAnexo10_2018(const QString& arquivo, const ValoresSiai& v, const SomasAnexo10& s)
{
    escreverLinhasAnexo10(arquivo, v, linhasAnexo10_2018(s));
}

void escreverAnexo08_2018(const QString& arquivo, const ValoresSiai& v, const SomasAnexo08& s)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A08_")), v.cabecalho());
    const LinhasAnexo08_2018 linhas = linhasAnexo08_2018(s);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        MapaValores m{{QStringLiteral("ROTULO"), QStringLiteral("1  %1").arg(i + 1)}};
        for (std::size_t k = 0; k < 5; ++k)
            m[QStringLiteral("V%1").arg(k + 1)] = linhas[i][k];
        a.escrever(kRegistroA08_2018, m);
    }
    a.concluir();
}

void GerarSIAI_Anexo08_OperacoesCredito_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo08_2018(arquivo, v, lerSomasAnexo08(banco, v));
}

void GerarSIAI_Anexo10_AlienacaoAtivos_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo10_2018(arquivo, v, lerSomasAnexo10(banco, v));
}

void GerarSIAI_Anexo08_OperacoesCredito_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo08_2019(arquivo, v, lerSomasAnexo08(banco, v));
}

void GerarSIAI_Anexo08_OperacoesCredito_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo08_2020(arquivo, v, lerSomasAnexo08(banco, v));
}

void GerarSIAI_Anexo10_AlienacaoAtivos_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo10_2020(arquivo, v, lerSomasAnexo10(banco, v));
}

} // namespace tavrin
