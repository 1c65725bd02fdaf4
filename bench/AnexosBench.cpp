// The RREO annexes on generated years, one year per edition: per annex that
// has landed, the time of its run (sums, rows and the write, the median of
// a few runs), the statements it sent, and the raw floor of the same sums
// grouped, read through the Firebird client alone; the ratio run / floor
// against a goal of 3.
// Usage: anexos_bench --banco ano-2018.fdb --banco ano-2021.fdb ...
// Each database (a year of gerar-ano with its fiscal parameters) is copied
// into a temporary folder first: the benchmark writes its rows.
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/AnexoIV_RPPS.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"
#include "fiscal/anexos/AnexoVI_Resultados.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/AnexoXIV_Simplificado.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRodadas = 5;
constexpr double kMeta = 3.0;

// The grouped selects a run reads, with its window's months written in.
std::vector<std::string> selectsAnexoIII(const std::array<QString, 12>& meses, const QString& ano)
{
    QStringList doAno, anteriores;
    for (const QString& m : meses)
        (m.mid(2, 4) == ano ? doAno : anteriores) << u'\'' + m + u'\'';
    std::vector<std::string> s{"select CODIGO, CODIGOSTN, VERSAO from TBRECEITA"};
    if (!doAno.isEmpty())
        s.push_back(QStringLiteral("select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, DETALHE_FT, sum(VALOR) from "
                                   "TBCAIXA where RD = 1 and OE = 1 and MMAA in (%1) group by 1, 2, 3, 4, 5")
                        .arg(doAno.join(u','))
                        .toStdString());
    if (!anteriores.isEmpty())
        s.push_back(QStringLiteral("select RECEITA, MMAA, TIPO_LAN_REC, DETALHE_FT, sum(VALOR) from "
                                   "TBRECEITAEXERCANT where MMAA in (%1) group by 1, 2, 3, 4")
                        .arg(anteriores.join(u','))
                        .toStdString());
    s.push_back(QStringLiteral("select CODIGO, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' "
                               "group by 1, 2")
                    .arg(ano)
                    .toStdString());
    return s;
}

// The grouped selects of the budget expense (Anexo I expense and Anexo II).
std::vector<std::string> selectsDespesa(const ContextoAnexo& c)
{
    const QString ate = u'\'' + c.competencia + u'\'';
    return {QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, NDESP, sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA "
                           "= '%1' group by 1, 2, 3, 4")
                .arg(c.ano)
                .toStdString(),
            QStringLiteral("select TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, sum(VALOR) from TBDECRETO where MMAA <= %1 "
                           "group by 1, 2, 3, 4, 5 union all select TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, sum(VALOR) "
                           "from TBREMANEJAMENTO where MMAA <= %1 group by 1, 2, 3, 4, 5")
                .arg(ate)
                .toStdString(),
            QStringLiteral("select NEMP, ORGAO, FUNCAO, SUBFUNCAO, NDESP, MMAA, VALOR from TBEMPENHO where MMAA <= %1")
                .arg(ate)
                .toStdString(),
            QStringLiteral("select EMPENHO, MMAA, sum(VALOR) from TBESTORNOEMP where MMAA <= %1 group by 1, 2 union "
                           "all select EMPENHO, MMAA, sum(VALOR) from TBLIQUIDACAO where MMAA <= %1 group by 1, 2 "
                           "union all select EMPENHO, MMAA, sum(VALOR) from TBESTORNOLIQ where MMAA <= %1 group by 1, "
                           "2 union all select NEMP, MMAA, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and "
                           "TPLANCAMENTO in (1, 2) and MMAA <= %1 group by TPLANCAMENTO, NEMP, MMAA")
                .arg(ate)
                .toStdString()};
}

// The grouped selects of the Anexo I revenue.
std::vector<std::string> selectsReceitaAnexoI(const ContextoAnexo& c)
{
    return {
        "select CODIGO, DESCRICAO from TBRECEITA_STNTCE where substring(CODIGO from 4 for 5) = '00000'",
        QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = %1").arg(c.versaoReceita).toStdString(),
        QStringLiteral("select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, sum(VALOR) from TBCAIXA where RD = 1 "
                       "and OE = 1 and MMAA <= '%1' group by 1, 2, 3, 4")
            .arg(c.competencia)
            .toStdString(),
        QStringLiteral("select CODIGO, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' group by "
                       "1, 2")
            .arg(c.ano)
            .toStdString()};
}

// The grouped selects of Anexo VI: the budget expense, the revenue by
// national code and the restos a pagar by nature.
std::vector<std::string> selectsAnexoVI(const ContextoAnexo& c)
{
    std::vector<std::string> s = selectsDespesa(c);
    const QString ate = u'\'' + c.competencia + u'\'';
    s.push_back(QStringLiteral("select r.CODIGOSTN, sum(c.VALOR) from TBCAIXA c join TBRECEITA r on r.CODIGO = "
                               "c.CODRECEITA and r.VERSAO = %1 where c.RD = 1 and c.OE = 1 and c.MMAA <= %2 group by 1")
                    .arg(c.versaoReceita, ate)
                    .toStdString());
    s.push_back(QStringLiteral("select r.CODIGOSTN, sum(l.VL_LEIATUAL) from TBLOARECEITA l join TBRECEITA r on "
                               "r.CODIGO = l.CODIGO and r.VERSAO = %1 where l.ANOLOA = '%2' group by 1")
                    .arg(c.versaoReceita, c.ano)
                    .toStdString());
    s.push_back(QStringLiteral("select r.NDESP, r.MMAA, c.TPLANCAMENTO, sum(c.VL_PG_RPP), sum(c.VL_PG_RPNP) from "
                               "TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP where c.RD = 2 "
                               "and c.OE = 2 and c.MMAA <= %1 group by 1, 2, 3")
                    .arg(ate)
                    .toStdString());
    s.push_back(QStringLiteral("select r.NDESP, r.MMAA, sum(l.VALOR) from TBLIQUIDACAO_RP l join TBRESTOSAPG r on "
                               "r.NEMP = l.EMPENHO and r.ANO = l.ANO where l.MMAA <= %1 group by 1, 2")
                    .arg(ate)
                    .toStdString());
    return s;
}

// The grouped selects of Anexo VIII: revenue codes, forecasts and receipts,
// payments, the education budget and its execution, the reconciliation.
std::vector<std::string> selectsAnexoVIII(const ContextoAnexo& c)
{
    const QString ate = u'\'' + c.competencia + u'\'';
    const QString execucao = QStringLiteral(
        "select e.SUBFUNCAO, e.FONTE, e.TPMETA, sum(x.VALOR) from %1 x join TBEMPENHO e on e.NEMP = x.EMPENHO where "
        "x.MMAA <= %2 and e.MMAA <= %2 and e.FUNCAO = '12' group by 1, 2, 3");
    std::vector<std::string> s{
        QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = %1").arg(c.versaoReceita).toStdString(),
        QStringLiteral("select CODIGO, TIPO_LANC, FONTE, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' "
                       "group by 1, 2, 3")
            .arg(c.ano)
            .toStdString(),
        "select CODRECEITA, TPLANCAMENTO, TIPO_LAN_REC, TPPAGO, CODCONTA, MMAA, sum(VALOR) from TBCAIXA where RD = 1 "
        "and OE = 1 group by 1, 2, 3, 4, 5, 6",
        QStringLiteral("select OE, TPLANCAMENTO, TPPAGO, CODCONTA, sum(VL_EMP) from TBCAIXA where RD = 2 and MMAA <= "
                       "%1 and TPLANCAMENTO in (1, 2) and (OE = 1 or (OE = 2 and NEMP_RP is not null)) group by 1, 2, "
                       "3, 4")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select SUBFUNCAO, FONTE, sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '%1' and FUNCAO = "
                       "'12' group by 1, 2")
            .arg(c.ano)
            .toStdString(),
        QStringLiteral("select SUBFUNCAO, FONTE, TPMETA, sum(VALOR) from TBEMPENHO where MMAA <= %1 and FUNCAO = '12' "
                       "group by 1, 2, 3")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select c.TIPO, sum(c.VALOR) from TBCONCILIACAO c join TBPCONTAS p on p.CODIGO = c.PCONTAS "
                       "where c.MMAA = %1 and p.TPESPECIAL in (1, 9) group by 1")
            .arg(ate)
            .toStdString()};
    for (const char* tabela : {"TBESTORNOEMP", "TBLIQUIDACAO", "TBESTORNOLIQ"})
        s.push_back(execucao.arg(QLatin1String(tabela), ate).toStdString());
    return s;
}

// The grouped selects of the 2021 table: those of Anexo VIII and the
// restos a pagar of education by fonte.
std::vector<std::string> selectsAnexoVIII2021(const ContextoAnexo& c)
{
    std::vector<std::string> s = selectsAnexoVIII(c);
    s.push_back(QStringLiteral("select r.FONTE, sum(c.VALOR) from TBCANCEL_RESTOS c join TBRESTOSAPG r on r.NEMP = "
                               "c.NEMP and r.ANO = c.ANO where c.MMAA <= '%1' and r.FUNCAO = '12' group by 1")
                    .arg(c.competencia)
                    .toStdString());
    return s;
}

// The grouped selects of Anexo IV: the budget expense with the resource,
// and the revenue of the year, of its forecast and of the previous year.
std::vector<std::string> selectsAnexoIV(const ContextoAnexo& c)
{
    std::vector<std::string> s = selectsDespesa(c);
    s.push_back(
        QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = %1").arg(c.versaoReceita).toStdString());
    s.push_back(QStringLiteral("select x.CODRECEITA, x.TPPAGO, c.GRUPO_CONTA, x.TPLANCAMENTO, x.TIPO_LAN_REC, "
                               "sum(x.VALOR) from TBCAIXA x left join TBPCONTAS c on c.CODIGO = x.CODCONTA where "
                               "x.RD = 1 and x.OE = 1 and x.MMAA <= '%1' group by 1, 2, 3, 4, 5")
                    .arg(c.competencia)
                    .toStdString());
    s.push_back(QStringLiteral("select CODIGO, FONTE, UND_GESTORA, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA "
                               "where ANOLOA = '%1' group by 1, 2, 3, 4")
                    .arg(c.ano)
                    .toStdString());
    s.push_back(QStringLiteral("select RECEITA, FONTE, UND_GESTORA, TIPO_LAN_REC, sum(VALOR) from TBRECEITAEXERCANT "
                               "where substring(MMAA from 3 for 4) = '%1' group by 1, 2, 3, 4")
                    .arg(c.ano.toInt() - 1)
                    .toStdString());
    return s;
}

// The selects of Anexo VII: the restos with their organs, the
// cancellations, and the liquidations and payments up to the window's end.
std::vector<std::string> selectsAnexoVII(const ContextoAnexo& c)
{
    const QString fim = c.parametros.texto(QStringLiteral("AN_FIM"));
    return {"select r.NEMP, r.ANO, r.MMAA, r.NDESP, o.CODIGO, o.PODER, r.VALOR_RP_P, r.VALOR_RP_NP from TBRESTOSAPG "
            "r left join TBORGAO o on o.CODIGO = r.ORGAO",
            "select c.NEMP, c.ANO, c.LIQUIDADO, c.MMAA, o.CODIGO, o.PODER, sum(c.VALOR) from TBCANCEL_RESTOS c left "
            "join TBORGAO o on o.CODIGO = c.ORGAO group by 1, 2, 3, 4, 5, 6",
            QStringLiteral("select EMPENHO, ANO, sum(VALOR) from TBLIQUIDACAO_RP where MMAA <= '%1' group by 1, 2")
                .arg(fim)
                .toStdString(),
            QStringLiteral("select NEMP_RP, ANO_RP, TPLANCAMENTO, sum(VL_PG_RPP), sum(VL_PG_RPNP) from TBCAIXA where "
                           "RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP is not null and MMAA <= '%1' "
                           "group by 1, 2, 3")
                .arg(fim)
                .toStdString()};
}

std::vector<std::string> selectsAnexoXII(const ContextoAnexo& c);

// The whole summary of one bimester: its producers' selects (III and VII
// handed over by the run, and IV, VI, VIII and XII, which the summary builds
// itself when nothing of the period was handed over) and its own sums.
std::vector<std::string> selectsAnexoXIV(const ContextoAnexo& c)
{
    std::vector<std::string> s =
        selectsAnexoIII(mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))), c.ano);
    const std::optional<EdicaoRREO> e = edicaoDaCompetencia(c.competencia);
    for (const auto& parte : {selectsAnexoVII(c), selectsDespesa(c), selectsAnexoIV(c), selectsAnexoVI(c),
                              e == EdicaoRREO::E2021 ? selectsAnexoVIII2021(c) : selectsAnexoVIII(c),
                              e && edicaoAnexoXII(*e) ? selectsAnexoXII(c) : std::vector<std::string>{}})
        s.insert(s.end(), parte.begin(), parte.end());
    const QString fim = c.parametros.texto(QStringLiteral("AN_FIM"));
    s.push_back(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 and MMAA <= '%1' union all "
                               "select sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 and MMAA <= '%2' and "
                               "CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = %3 and (CODIGOSTN starting "
                               "with '21' or CODIGOSTN starting with '22'))")
                    .arg(c.competencia, fim, c.versaoReceita)
                    .toStdString());
    return s;
}

// The grouped selects of the health annex (2020 and 2021 tables).
std::vector<std::string> selectsAnexoXII(const ContextoAnexo& c)
{
    const QString ate = u'\'' + c.competencia + u'\'';
    return {
        QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = %1").arg(c.versaoReceita).toStdString(),
        QStringLiteral("select CODIGO, FONTE, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' and TIPO_LANC = 1 "
                       "group by 1, 2")
            .arg(c.ano)
            .toStdString(),
        QStringLiteral("select CODRECEITA, TPPAGO, TPLANCAMENTO, sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 and "
                       "TIPO_LAN_REC = 1 and TPLANCAMENTO in (1, 2) and MMAA <= %1 group by 1, 2, 3")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, sum(VL_LEIATUAL) from "
                       "TBLOADESPESAS where ANOLOA = '%1' group by 1, 2, 3, 4")
            .arg(c.ano)
            .toStdString(),
        QStringLiteral("select TIPO, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, sum(VALOR) from "
                       "TBDECRETO where MMAA <= %1 group by 1, 2, 3, 4, 5 union all select TIPO, FUNCAO, SUBFUNCAO, "
                       "substring(NDESP from 1 for 6), FONTE, sum(VALOR) from TBREMANEJAMENTO where MMAA <= %1 group "
                       "by 1, 2, 3, 4, 5")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select NEMP, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, VALOR, TPMETA from "
                       "TBEMPENHO where MMAA <= %1")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select EMPENHO, sum(VALOR) from TBESTORNOEMP where MMAA <= %1 group by 1 union all select "
                       "EMPENHO, sum(VALOR) from TBLIQUIDACAO where MMAA <= %1 group by 1 union all select EMPENHO, "
                       "sum(VALOR) from TBESTORNOLIQ where MMAA <= %1 group by 1 union all select NEMP, sum(VL_EMP) "
                       "from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and MMAA "
                       "<= %1 group by TPLANCAMENTO, NEMP")
            .arg(ate)
            .toStdString(),
        // The earlier editions read the restos a pagar of ASPS instead.
        c.ano.toInt() <= 2019
            ? QStringLiteral("select ANO, sum(VALOR_RP_NP) from TBRESTOSAPG where VALOR_RP_NP > 0 and FUNCAO = '10' "
                             "and FONTE = '211' and MMAA <= %1 group by 1 union all select ANO, sum(VALOR) from "
                             "TBCANCEL_RESTOS where LIQUIDADO = 'N' and MMAA <= %1 group by 1 union all select ANO_RP, "
                             "sum(VL_PG_RPNP) from TBCAIXA where RD = 2 and OE = 2 and MMAA <= %1 group by 1")
                  .arg(ate)
                  .toStdString()
            : "select * from TBEXECUCAO_RP_ASPS order by EXERCICIO desc"};
}

struct Anexo {
    const char* nome;
    // Runs the annex once; answers the statements it sent.
    std::function<int(db::Database&, const ContextoAnexo&, EdicaoRREO)> rodar;
    // The floor's grouped selects.
    std::function<std::vector<std::string>(const ContextoAnexo&)> selects;
};

const Anexo kAnexos[] = {
    {"Anexo III (RCL)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIII r = GerarAnexoIII(banco, c, e, c.parametros.texto(QStringLiteral("AN_INICIO")));
         // The lock, the delete and one insert per row.
         return r.consultas + 2 + r.linhas.tamanho();
     },
     [](const ContextoAnexo& c) {
         return selectsAnexoIII(mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))), c.ano);
     }},
    {"Anexo I (receita)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIReceita r = GerarAnexoIReceita(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsReceitaAnexoI},
    {"Anexo I (despesa e balanco)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIDespesa r = GerarAnexoIDespesa(banco, c, e);
         // The lock, the delete, one insert per row, and the balance step's
         // read and at most four edits.
         return r.consultas + 2 + r.linhas.tamanho() + 5;
     },
     selectsDespesa},
    {"Anexo II (funcao/subfuncao)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoII r = GerarAnexoII(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsDespesa},
    {"Anexo VIII (MDE)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         // The 2021 table comes later: a year of 2021 runs the 2020 lines.
         const ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(banco, c, e == EdicaoRREO::E2021 ? EdicaoRREO::E2020 : e);
         // The lock, the delete, one insert per row and VL_FUNDEB.
         return r.consultas + 3 + r.linhas.tamanho();
     },
     selectsAnexoVIII},
    {"Anexo VIII (MDE, edicao do ano)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(banco, c, e);
         // The lock, the delete, one insert per row and, up to 2020, VL_FUNDEB.
         return r.consultas + 2 + r.linhas.tamanho() + (r.vlFundeb ? 1 : 0);
     },
     selectsAnexoVIII2021},
    {"Anexo IV (RPPS)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIV r = GerarAnexoIV(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsAnexoIV},
    {"Anexo VI (resultados primario e nominal)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoVI r = GerarAnexoVI(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsAnexoVI},
    {"Anexo VII (restos por poder)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoVII r = GerarAnexoVII(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsAnexoVII},
    {"Anexo XIV (simplificado, com os anexos que resume)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         // Nothing handed over yet: the summary runs every producer it has.
         sessaoRREO().zerar();
         const ResultadoAnexoIII iii = GerarAnexoIII(banco, c, e, c.parametros.texto(QStringLiteral("AN_INICIO")));
         sessaoRREO().valores().anexoIII = iii.valores;
         sessaoRREO().registrar(kRelatorioAnexoIII, c);
         const ResultadoAnexoVII vii = GerarAnexoVII(banco, c, e);
         sessaoRREO().valores().anexoVII = vii.valores;
         sessaoRREO().registrar(kRelatorioAnexoVII, c);
         const ResultadoAnexoXIV r = GerarAnexoXIV(banco, c, e);
         return iii.consultas + 2 + iii.linhas.tamanho() + vii.consultas + 2 + vii.linhas.tamanho() + r.consultas + 2 +
                r.linhas.tamanho();
     },
     selectsAnexoXIV},
    // Every edition from 2018 has its table; a year without one runs nothing.
    {"Anexo XII (saude)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         if (!edicaoAnexoXII(e))
             return 0;
         const ResultadoAnexoXII r = GerarAnexoXII(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     [](const ContextoAnexo& c) {
         return edicaoDaCompetencia(c.competencia) && edicaoAnexoXII(*edicaoDaCompetencia(c.competencia))
                    ? selectsAnexoXII(c)
                    : std::vector<std::string>{};
     }},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Mede os anexos do RREO em anos gerados, um por edição."));
    opcoes.addHelpOption();
    opcoes.addOption(
        {QStringLiteral("banco"), QStringLiteral("Banco de um ano gerado (repetível)."), QStringLiteral("arquivo")});
    opcoes.process(app);
    const QStringList bancos = opcoes.values(QStringLiteral("banco"));
    if (bancos.isEmpty()) {
        escrever(QStringLiteral("Informe ao menos um --banco.\n"), stderr);
        return 2;
    }
    try {
        bool dentroDaMeta = true;
        for (const QString& origem : bancos) {
            QTemporaryDir pasta;
            const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
            if (!QFile::copy(origem, destino))
                throw std::runtime_error("cannot copy " + origem.toStdString());
            QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            db::Database banco;
            banco.connect(destino);
            const ParametrosRREO p = lerParametrosRREO(banco);
            const QString ano = p.texto(QStringLiteral("ANO_ATUA"));
            ctx().CpfOperador = QStringLiteral("52998224725");
            ctx().CompetenciaAtual = QStringLiteral("12") + ano;
            ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
            const ContextoAnexo c = contextoAnexoAtual(banco);
            const std::optional<EdicaoRREO> e = edicaoDaCompetencia(c.competencia);
            if (!e) {
                escrever(QStringLiteral("%1: exercício %2 sem edição\n").arg(origem, ano));
                continue;
            }
            escrever(QStringLiteral("Exercício %1 (%2)\n").arg(ano, origem));
            for (const Anexo& a : kAnexos) {
                std::vector<double> tempos, pisos;
                int comandos = 0;
                for (int i = 0; i < kRodadas; ++i) {
                    QElapsedTimer r;
                    r.start();
                    comandos = a.rodar(banco, c, *e);
                    tempos.push_back(ms(r));
                    pisos.push_back(piso(destino, a.selects(c)));
                }
                const double t = mediana(tempos), chao = mediana(pisos);
                const double razao = chao > 0 ? t / chao : 0;
                dentroDaMeta = dentroDaMeta && razao <= kMeta;
                escrever(QStringLiteral("  %1: %2 ms, %3 comandos; piso (somas agrupadas, cliente cru) %4 ms; "
                                        "razão %5 (meta %6)\n")
                             .arg(QString::fromUtf8(a.nome))
                             .arg(t, 0, 'f', 1)
                             .arg(comandos)
                             .arg(chao, 0, 'f', 1)
                             .arg(razao, 0, 'f', 2)
                             .arg(kMeta, 0, 'f', 0));
            }
            banco.disconnect();
        }
        return dentroDaMeta ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
