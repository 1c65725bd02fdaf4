#include "fiscal/parametros/ComplementosReoRgf.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "fiscal/parametros/MensagensParametros.h"

namespace tavrin {

namespace {

const QString kSqlUnidade = QStringLiteral(R"(select count(*) from TBORGAO where CODIGO = :codigo)");

const QString k231 = QStringLiteral("23.1- Total das Despesas com FUNDEB - Impostos e Transf. de Impostos ");
const QString k232 = QStringLiteral("23.2- Total das Despesas com FUNDEB - Complementação da União (VAAF + VAAT) ");
// Over the two boxes of the lines that split an amount by fund.
const QStringList kTitulosFundebSalarioEducacao{QStringLiteral("FUNDEB"), QStringLiteral("Salário Educação")};

bool escrever(EdicaoInfoReoRgf& edicao, const std::function<void(db::Transaction&)>& junto = {})
{
    try {
        edicao.gravar(junto);
    } catch (const db::DbError& e) {
        ui().error(QString::fromUtf8(e.what()));
        return false;
    }
    ui().info(kMsgParametrosAlterados);
    return true;
}

} // namespace

std::vector<LinhaComplemento> linhasEducacao(const QString& anoAtual, const QString& anoAnterior)
{
    return {
        {"16.1 - RP Insc. Exercício sem Disp. Financ. de Recursos do FUNDEB 60%", {"VL_RP_FUNDEB"}},
        {"16.2 - RP Insc. Exercício sem Disp. Financ. de Recursos do FUNDEB 40%", {"VL_RP_FUNDEB40"}},
        {"17.1 - Despesas Custeadas com Sup. Financ., do Exérc. Anterior, do FUNDEB  60%",
         {"VL_DESP_SUPERAVIT_FUNDEB"}},
        {"17.2 - Despesas Custeadas com Sup. Financ., do Exérc. Anterior, do FUNDEB  40%",
         {"VL_DESP_SUPERAVIT_FUNDEB40"}},
        {"20 - Recursos Recebidos do FUNDEB em " + anoAnterior + " que não Foram Utilizado",
         {"VL_REC_FUNDEB_NAO_UTILIZADO"}},
        {"21 - Despesas Custeadas com Saldo do Item 20 até o 1º Trimestre de " + anoAtual, {"VL_DESP_CUSTEADA"}},
        {"30 - Despesa Custeada com a Complementação do FUNDEB no Exercício", {kCampoFundebCalculado}},
        {"32 - Despesas Custeadas com o Superávit Financeiro, do Exercício Anterior - FUNDEB", {"VL_DESP_CUST_SF_ANT"}},
        {"33 - Despesas Custeadas com Sup. Financ., do Exérc. Anterior, de Outros Recursos Impostos",
         {"VL_DESP_SUPERAVIT_IMPOSTOS"}},
        {"34 - RP Insc. Exercício sem Disp. Financ. de Recursos de Impostos Vinculados ao Ensino", {"VL_RP_EDUCACAO"}},
        {"45.1 - RP Inscristos com Disp. Financ. de Recursos Imp. Vinc. ao Ensino (Saldo até o Bimestre)",
         {"VL_RP_EDUCACAO_BM"}},
        {"45.2 - RP Inscristos com Disp. Financ. de Recursos do FUNDEB (Saldo até o Bimestre)", {"VL_RP_FUNDEB_BM"}},
        {"45.1g - Cancelamento, no Exercício, de RP Insc. c/Disp. Financ. Recursos Imp. Vinc. ao Ensino",
         {"VL_CANCEL_RP_EDUCACAO"}},
        {"45.2g - Cancelamento, no Exercício, de RP Insc. c/Disp. Financ. Recursos do FUNDEB", {"VL_CANCEL_RP_FUNDEB"}},
        {"46 - Disponibilidade Financeiro do FUNDEB em 31 de Dezembro de " + anoAnterior, {"VL_SD_FIN_FUNDEB"}},
        {"46 - Disponibilidade Financeiro do Salário Educação em 31 de Dezembro de " + anoAnterior,
         {"VL_SD_FIN_SAL_EDU"}},
        {{}, {}, kTitulosFundebSalarioEducacao},
        {"51.1 - Retenções (Controle da Disponibilidade Financeira)",
         {"VL_REC_RETENCAO_FIN_FUNDEB", "VL_REC_RETENCAO_FIN_SAL_EDUC"}},
        {"51.2 - Valores a Recuperar (Controle da Disponibilidade Financeira)",
         {"VL_ARECUPERAR_FIN_FUNDEB", "VL_ARECUPERAR_FIN_SAL_EDUC"}},
        {"51.3 - Outros valores extraorçamentários  (Controle da Disponibilidade Financeira)",
         {"VL_EXTRA_FIN_FUNDEB", "VL_EXTRA_FIN_SAL_EDUC"}},
    };
}

std::vector<LinhaComplemento> linhasEducacaoED11(const QString& anoAnterior)
{
    return {
        {"8.1- SUPERÁVIT DO EXERCÍCIO IMEDIATAMENTE ANTERIOR", {"VL_SUPER_FUNDEB_EXERC_ANT"}},
        {"8.2- SUPERÁVIT RESIDUAL DE OUTROS EXERCÍCIOS", {"VL_SUPER_FUNDEB_OUTROS_EXERC"}},
        {k231 + "(SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR)", {"VL_SUP_PERMIT_EA_FUNDEB"}},
        {k231 + "(NÃO APLICADO NO EXERCÍCIO ANTERIOR)", {"VL_NAO_APLIC_EA_FUNDEB"}},
        {k231 + "(COM SUPERÁVIT APLICADO ATÉ O PRIMEIRO QUADRIMESTRE)", {"VL_SUP_APLIC_ATE_QUAD_FUNDEB"}},
        {k231 + "(ATÉ O PRIMEIRO QUADRIMESTRE QUE INTEGRARÁ O LIMITE)", {"VL_SUP_AP_ATE_QD_LT_FUNDEB"}},
        {k231 + "(APLICADO APÓS O PRIMEIRO QUADRIMESTRE)", {"VL_SUP_AP_APOS_QD_FUNDEB"}},
        {k232 + "(COM SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR) ", {"VL_SUP_PERMIT_EA_COMPL"}},
        {k232 + "(NÃO APLICADO NO EXERCÍCIO ANTERIOR)", {"VL_NAO_APLIC_EA_COMPL"}},
        {k232 + "(SUPERÁVIT APLIC. ATÉ 1º QUADRIMESTRE)", {"VL_SUP_APLIC_ATE_QUAD_COMP"}},
        {k232 + "(APLICADO APÓS O PRIMEIRO QUADRIMESTRE)", {"VL_SUP_AP_APOS_QD_COMPL"}},
        {"30 (-) RESTOS A PAGAR NÃO PROCESSADOS INSC. NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA DE RECURSOS DE "
         "IMPOSTOS",
         {"VL_RP_EDUCACAO"}},
        {{}, {}, kTitulosFundebSalarioEducacao},
        {"48- DISPONIBILIDADE FINANCEIRA EM 31 DE DEZEMBRO DE " + anoAnterior,
         {"VL_SD_FIN_FUNDEB", "VL_SD_FIN_SAL_EDU"}},
        {"52- (+) AJUSTES POSITIVOS (RETENÇÕES E OUTROS VALORES EXTRAORÇAMENTÁRIOS)",
         {"VL_REC_RETENCAO_FIN_FUNDEB", "VL_REC_RETENCAO_FIN_SAL_EDUC"}},
        {"53- (-) AJUSTES NEGATIVOS (OUTROS VALORES EXTRAORÇAMENTÁRIOS)",
         {"VL_ARECUPERAR_FIN_FUNDEB", "VL_ARECUPERAR_FIN_SAL_EDUC"}},
    };
}

std::vector<LinhaComplemento> linhasSaude(int exercicio)
{
    const QString y = QString::number(exercicio), anterior = QString::number(exercicio - 1);
    return {
        {"% mínimo aplicação ASPS (conf. Lei Orgânica)", {"PERCENTUAL_SAUDE_LEI_ORG"}},
        {"RPNP Inscritos idevidamente no exercício sem disponibilidade financeira (XIII)", {"VL_RPNP_SEM_DISP"}},
        {"Despesas Custeadas com Recursos Vinculados à Parcela do Percentual Mínimo que não foi Aplicada em ASPS em "
         "Exercícios Anteriores (XIV)",
         {"VL_DESP_CUST_PM"}},
        {"Despesas Custeadas com Disponibilidade de Caixa Vinculada aos Restos a Pagar Cancelados (XV)",
         {"VL_DESP_CUST_DCVRPC"}},
        {"Total dos RP Cancelados ou Prescristo até o final do Exercício Anterior que Afetaram o Cumprimento do "
         "Limite (XXII)",
         {"VL_RP_CANC_EAACL"}},
        {"Despesas Custeadas com Restos a pagar cancelados ou prescritos em " + y + " a serem compensados  (XXIV)",
         {"VL_DESP_CUST_RP_CANC_EXERC"}},
        {"Saldo Inicial de Restos a pagar cancelados ou prescritos em " + anterior + " a serem compensados (XXV)",
         {"VL_SALDO_RP_CANC_EXERC_ANT"}},
        {"Despesas Custeadas com Restos a pagar cancelados ou prescritos em " + anterior + " a serem compensados (XXV)",
         {"VL_DESP_CUST_RP_CANC_EXERC_ANT"}},
        {"Saldo Inicial de Restos a pagar cancelados ou prescritos em exercícios anteriores a serem compensados (XXVI)",
         {"VL_SALDO_RP_CANC_DEMAIS_EXERC"}},
        {"Despesas Custeadas com Restos a pagar cancelados ou prescritos em exercícios anteriores a serem "
         "compensados (XXVI)",
         {"VL_DESP_CUST_RP_CANC_EXERC_OUT"}},
    };
}

std::vector<LinhaComplemento> linhasPrevidencia()
{
    const QString receitas = QStringLiteral("Receitas previdenciarias");
    const QString despesas = QStringLiteral("Despesas Previdenciarias");
    const QString receitasDespesas = QStringLiteral("Receitas / Despesa Previdenciária");
    const QString projecao = QStringLiteral("Projeção Atuarial de Ativos Regime de Previdência");
    const QString geral = QStringLiteral("Regime Geral de Previdência Social");
    const QStringList anos{QStringLiteral("Exercício"), QStringLiteral("10º Execício"), QStringLiteral("20º Exercício"),
                           QStringLiteral("35º Exercício")};
    std::vector<LinhaComplemento> r;
    auto grupo = [&](const QString& area, const QString& titulo, const QString& rec, const QString& desp,
                     int anosProjecao) {
        QStringList cRec{rec}, cDesp{desp};
        if (anosProjecao > 0) {
            cRec.clear();
            cDesp.clear();
            for (int i = 1; i <= anosProjecao; ++i) {
                cRec << rec + QString::number(i);
                cDesp << desp + QString::number(i);
            }
            r.push_back({QString(), {}, anos, area, titulo});
        }
        r.push_back({receitas, cRec, {}, area, titulo});
        r.push_back({despesas, cDesp, {}, area, titulo});
    };
    grupo(receitasDespesas, geral, QStringLiteral("VL_REC_INSS"), QStringLiteral("VL_DESP_INSS"), 0);
    grupo(receitasDespesas, QStringLiteral("Regime Próprio de Previdencia Social dos Servidores Públicos"),
          QStringLiteral("VL_REC_RPPS"), QStringLiteral("VL_DESP_RPPS"), 0);
    grupo(projecao, geral, QStringLiteral("VL_REC_INSS"), QStringLiteral("VL_DESP_INSS"), 4);
    grupo(projecao, QStringLiteral("Regime Próprio de Previdencia Social "), QStringLiteral("VL_REC_RPPS"),
          QStringLiteral("VL_DESP_RPPS"), 4);
    return r;
}

bool unidadeCadastrada(db::Database& banco, const QString& codigo)
{
    return !codigo.trimmed().isEmpty() && banco.value(kSqlUnidade, {{"codigo", codigo.trimmed()}}).asInteger() > 0;
}

bool gravarComplemento(EdicaoInfoReoRgf& edicao, const QString& campoUnidade)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaAlteracaoDados))
        return false;
    if (!unidadeCadastrada(edicao.banco(), edicao.texto(campoUnidade))) {
        ui().error(kMsgInformacoesIncorretas);
        return false;
    }
    return escrever(edicao);
}

bool gravarComplementoSaude(EdicaoInfoReoRgf& edicao, db::Dataset& execucaoRP)
{
    if (!unidadeCadastrada(edicao.banco(), edicao.texto(QStringLiteral("UO_SAUDE")))) {
        ui().error(kMsgInformeUnidadeSaude);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmaAlteracaoDados))
        return false;
    // The restos-a-pagar rows go last: a refusal there undoes the parameter row too.
    return escrever(edicao, [&](db::Transaction& t) {
        if (execucaoRP.state() == db::Dataset::State::Edit || execucaoRP.state() == db::Dataset::State::Insert)
            execucaoRP.post();
        if (execucaoRP.changeCount() > 0)
            execucaoRP.applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
    });
}

} // namespace tavrin
