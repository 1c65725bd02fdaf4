// The SICONFI DCA workbook on the measured year (run with --ano 2020, or
// 2018, 2019): the journal written first when the year has none, then each
// sheet's writer timed beside one grouped pass over each table it reads
// (tbLanContabil, tbCaixa, the commitments, the restos a pagar) through the
// raw client, and the whole run (open, sheets, recalculation,
// save) beside both passes.
#include "ClienteCru.h"
#include "PlanilhaDCATeste.h"
#include "exports/MedidasExportacao.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Competencia.h"
#include "exports/siconfi/MapasDCA.h"
#include "exports/siconfi/PreenchimentoDCA.h"
#include "office/PlanilhaEditavel.h"

#include <QElapsedTimer>
#include <stdexcept>

namespace tavrin::bench {

namespace {

std::string pisoSql(const char* colunas, const char* condicao, const QString& competencia)
{
    return QStringLiteral("select substring(CONTABIL from 1 for 7), DC%1, sum(VALOR) from TBLANCONTABIL where MMAA <= "
                          "'%2' and DC in (1, 2) %3 group by 1, 2%4")
        .arg(QString::fromLatin1(colunas), competencia, QString::fromLatin1(condicao),
             QString::fromLatin1(*colunas ? ", 3" : ""))
        .toStdString();
}

void medirDCA(MedidaExportacao& m)
{
    const int ano = m.banco.value(QStringLiteral("select AA from TBNOTAS")).asInt();
    const AnoDCA* tabelas = anoDCA(ano);
    if (!tabelas) {
        escrever(QStringLiteral("DCA: o ano %1 não tem planilha (use --ano 2020).\n").arg(ano));
        return;
    }
    const QString competencia = QStringLiteral("12%1").arg(ano);
    if (m.banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger() == 0) {
        QElapsedTimer r;
        r.start();
        const ResultadoGeracao diario =
            gerarLancamentosContabeis(m.banco, ModoGeracao::AteCompetencia, Competencia(12, ano));
        if (diario.falhou)
            throw std::runtime_error(diario.texto.toStdString());
        escrever(QStringLiteral("Diário: %1 linhas em %2 s\n")
                     .arg(m.banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger())
                     .arg(ms(r) / 1000, 0, 'f', 1));
    }
    const QString caminho = m.pasta + QStringLiteral("/dca.xlsx");
    if (!test::escreverPlanilhaDCA(caminho, *tabelas))
        throw std::runtime_error("planilha DCA de teste não escrita");

    const std::string pisoHI = pisoSql("",
                                       "and substring(CONTABIL from 1 for 1) in ('3', '4') and (HISTORICO is null "
                                       "or substring(HISTORICO from 1 for 5) <> 'Encer')",
                                       competencia);
    const std::string pisoAB =
        pisoSql(", MSC_FP", "and substring(CONTABIL from 1 for 1) in ('1', '2', '6', '8')", competencia);
    // The budget sheets: one grouped pass over each table they read.
    const std::string pisoCaixaReceita =
        QStringLiteral("select CODRECEITA, TIPO_LAN_REC, TPLANCAMENTO, sum(VALOR) from "
                       "TBCAIXA where RD = 1 and OE = 1 and MMAA <= '%1' group by 1, "
                       "2, 3")
            .arg(competencia)
            .toStdString();
    const std::vector<std::string> pisoDespesa{
        "select NDESP, FUNCAO, SUBFUNCAO, sum(VALOR) from TBEMPENHO group by 1, 2, 3",
        "select EMPENHO, sum(VALOR) from TBESTORNOEMP group by 1",
        "select EMPENHO, sum(VALOR) from TBLIQUIDACAO group by 1",
        "select EMPENHO, sum(VALOR) from TBESTORNOLIQ group by 1",
        "select NEMP, TPLANCAMENTO, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 group by 1, 2"};
    const std::vector<std::string> pisoRestos{
        "select NDESP, FUNCAO, SUBFUNCAO, ANO, sum(VALOR_RP_NP), sum(VALOR_RP_P) from TBRESTOSAPG group by 1, 2, 3, 4",
        "select EMPENHO, ANO, sum(VALOR) from TBLIQUIDACAO_RP group by 1, 2",
        "select NEMP_RP, ANO_RP, TPLANCAMENTO, sum(VL_PG_RPNP), sum(VL_PG_RPP) from TBCAIXA where RD = 2 and OE = 2 "
        "group by 1, 2, 3",
        "select NEMP, ANO, LIQUIDADO, sum(VALOR) from TBCANCEL_RESTOS group by 1, 2, 3"};
    const auto pisos = [&](const QString& folha) -> std::vector<std::string> {
        if (folha == kFolhaDCA_HI)
            return {pisoHI};
        if (folha == kFolhaDCA_C)
            return {pisoCaixaReceita};
        if (folha == kFolhaDCA_D || folha == kFolhaDCA_E)
            return pisoDespesa;
        if (folha == kFolhaDCA_F || folha == kFolhaDCA_G)
            return pisoRestos;
        return {pisoAB};
    };
    {
        office::PlanilhaEditavel planilha = office::PlanilhaEditavel::abrir(caminho);
        QStringList avisos;
        db::Transaction t(m.banco, db::TransactionOptions::readOnlySnapshot());
        ContextoDCA c{m.banco, t, competencia, *tabelas, planilha, avisos};
        for (const EscritorDCA& e : escritoresDCA()) {
            QElapsedTimer r;
            r.start();
            const bool ok = e.preencher(c);
            const double trabalho = ms(r);
            m.linha(QStringLiteral("DCA %1").arg(e.folha), trabalho, piso(m.caminhoBanco, pisos(e.folha)),
                    ok ? QString() : QStringLiteral("falhou"));
        }
        t.commit();
    }
    QElapsedTimer r;
    r.start();
    const ResultadoDCA resultado = PreencherPlanilhaDCA(m.banco, competencia, caminho);
    std::vector<std::string> todos{pisoHI, pisoAB, pisoCaixaReceita};
    todos.insert(todos.end(), pisoDespesa.begin(), pisoDespesa.end());
    todos.insert(todos.end(), pisoRestos.begin(), pisoRestos.end());
    m.linha(QStringLiteral("DCA planilha inteira"), ms(r), piso(m.caminhoBanco, todos),
            QStringLiteral("%1 avisos").arg(resultado.erros.size()));
}

const RegistroMedida registroDCA{"SICONFI DCA", medirDCA};

} // namespace

} // namespace tavrin::bench
