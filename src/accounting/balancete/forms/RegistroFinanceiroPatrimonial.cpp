#include "accounting/balancete/forms/RegistroFinanceiroPatrimonial.h"

#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/balancete/TQr_Emi_Financeiro_Patrimonial_PCASP.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/forms/TTelaExecucao.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace tavrin {

namespace {

void financeiroPatrimonialClick(QWidget* dono)
{
    const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
    if (!competencia) {
        ui().error(QStringLiteral("Competência inválida: ") + ctx().CompetenciaAtual);
        return;
    }
    db::Database& banco = BancoAno();
    std::unique_ptr<report::Report> relatorio;
    try {
        PassosAtualizacaoBalancete passos;
        passos.espera = CallbackEspera(dono);
        passos.escolherUnidades = [dono] { return escolherUnidadesGestoras(dono); };
        passos.mensagemAtualizacao = kMsgValoresAtualizadosPlano;
        passos.pararNaRecusa = true;
        // The rebuild's answer stays in the update page's log too.
        if (auto* tela = qobject_cast<TTelaExecucao*>(dono); tela && tela->memoAtualizacao())
            passos.registrar = [memo = QPointer<QPlainTextEdit>(tela->memoAtualizacao())](const QString& linha) {
                if (memo)
                    memo->appendPlainText(linha);
            };
        const ResultadoAtualizacaoBalancete r =
            AtualizarBalanceteContabil(banco, *competencia, ctx().CpfOperador, passos);
        if (r.situacao == SituacaoAtualizacaoBalancete::Cancelado ||
            r.situacao == SituacaoAtualizacaoBalancete::Recusado)
            return;
        // Refused, the stored rows print under the units of the last choice.
        relatorio =
            relatorioFinanceiroPatrimonial(banco, tituloFinanceiroPatrimonial(ctx().CodigosSelecionados), *competencia);
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
        return;
    }
    report::emitir(*relatorio, QStringLiteral("1"), {}, 1, dono);
}

} // namespace

void registrarFinanceiroPatrimonial()
{
    financeiroPatrimonial() = financeiroPatrimonialClick;
}

} // namespace tavrin
