// The routines the execution screen runs itself: the year opening, the
// routines tab, the outside files, the SAGRES statements and the legal
// indices. Each one is a call into the area's logic with the working
// context; the widgets only hand over what was typed.
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/AberturaExercicio.h"
#include "execution/ArquivosExternos.h"
#include "execution/IndicesLegais.h"
#include "execution/RenomearExtratos.h"
#include "execution/RotinasDiversas.h"
#include "execution/forms/TTelaExecucao.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace tavrin {

namespace {

// A failure of the database or of a writer ends the routine with its text
// instead of leaving the screen through an escaped exception.
template <class F>
void protegido(F&& rotina)
{
    try {
        rotina();
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
}

// The SAGRES tab's items run by a higher area through a hook; null when the
// item has none or its hook is not filled.
const std::function<void(QWidget*)>* rotinaSagres(const QString& item)
{
    const std::function<void(QWidget*)>* r = nullptr;
    if (item == kItemDemonstrativoFinanceiroSagres)
        r = &demonstrativoFinanceiroSagres();
    else if (item == kItemConferenciaCvdSagres)
        r = &impressaoConferenciaCvdSagres();
    else if (item == kItemCheckListContasSagres)
        r = &impressaoCheckListContasSagres();
    return r && *r ? r : nullptr;
}

} // namespace

void TTelaExecucao::ligarRotinas()
{
    tela_.habilitarExecucaoOrcamentaria = [] {
        protegido([] { AberturaExercicio(BancoAno(), ContextoRotinas::atual()).executar(); });
    };
    tela_.rotina = [this](AbaExecucao aba, const QString& item) { protegido([&] { executarRotina(aba, item); }); };
    tela_.indicesLegais = [this](const QStringList& marcados) { protegido([&] { calcularIndices(marcados); }); };
    tela_.limitesLegais = [] {
        protegido([] {
            if (const auto& rcl = geradoresIndicesLegais().ReceitaCorrenteLiquida)
                rcl(BancoAno());
        });
    };
}

void TTelaExecucao::montarRotinas(QWidget* grupo, QBoxLayout* layout)
{
    inicio_ = new QLineEdit(grupo);
    inicio_->setObjectName(QStringLiteral("Edit2"));
    // Commitment numbers: digits only.
    inicio_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), inicio_));
    inicio_->setEnabled(tela_.habilitado(AbaExecucao::Rotinas, itensAba(AbaExecucao::Rotinas)[1].legenda));
    layout->addWidget(inicio_);
    memo_ = new QPlainTextEdit(grupo);
    memo_->setObjectName(QStringLiteral("Memo2"));
    memo_->setReadOnly(true);
    memo_->hide();
    layout->addWidget(memo_);
}

bool TTelaExecucao::temRotina(AbaExecucao aba, const QString& item)
{
    // Every item of these two tabs is run below; of the SAGRES tab the renaming of the statements and the
    // items whose hooks are filled.
    if (aba == AbaExecucao::Rotinas)
        return true;
    if (aba == AbaExecucao::ArquivosExternos)
        return item.startsWith(QStringLiteral("LabPI")) || item == QStringLiteral("MSC SICONFI - XBRL") ||
               item == QStringLiteral("MSC SICONFI - .CSV");
    if (aba == AbaExecucao::Sagres && rotinaSagres(item))
        return true;
    return aba == AbaExecucao::Sagres && item == QStringLiteral("Renomear EXTRATOS para o SAGRES CAPTURA");
}

void TTelaExecucao::executarRotina(AbaExecucao aba, const QString& item)
{
    const ContextoRotinas c = ContextoRotinas::atual();
    if (aba == AbaExecucao::Rotinas) {
        const auto& itens = itensAba(aba);
        RotinasDiversas r(BancoAno(), c);
        if (item == itens[0].legenda) {
            memo_->clear();
            memo_->hide();
            QStringList memo;
            r.ajustar(memo);
            if (!memo.isEmpty()) {
                memo_->setPlainText(memo.join(u'\n'));
                memo_->show();
            }
        } else if (item == itens[1].legenda) {
            r.renumerar(inicio_->text());
        } else if (item == itens[2].legenda) {
            r.relacionarReceitaConta();
        }
        return;
    }
    if (aba == AbaExecucao::ArquivosExternos) {
        ArquivosExternos a(BancoAno(), c, ctx().CaminhoGeracao);
        if (item.startsWith(QStringLiteral("LabPI")))
            a.gerarLabPI();
        else if (item == QStringLiteral("MSC SICONFI - XBRL"))
            a.gerarMscXbrl();
        else if (item == QStringLiteral("MSC SICONFI - .CSV"))
            a.gerarMscCsv();
        return;
    }
    if (aba == AbaExecucao::Sagres) {
        if (const auto* rotina = rotinaSagres(item)) {
            (*rotina)(this);
            return;
        }
    }
    if (aba == AbaExecucao::Sagres && item == QStringLiteral("Renomear EXTRATOS para o SAGRES CAPTURA")) {
        RenomearExtratos(BancoAno(), c, pastaExtratos_ ? pastaExtratos_->text() : ctx().PastaExtratos,
                         ctx().PastaCapturaSagres);
        if (QRadioButton* r = this->item(aba, item)) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }
}

void TTelaExecucao::escolherPastaExtratos()
{
    const auto pasta = ui().chooseFolder(kTituloPastaGeracao, ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\C")
                                                                                    : pastaExtratos_->text());
    if (!pasta || pasta->isEmpty())
        return;
    if (!QFileInfo(*pasta).isDir()) {
        ui().error(QStringLiteral("Informe um local válido"));
        aplicarModo();
        return;
    }
    pastaExtratos_->setText(*pasta);
}

void TTelaExecucao::calcularIndices(const QStringList& marcados)
{
    const QString destino = destinoImpressao_;
    CalcularIndicesLegais(BancoAno(), marcados, ctx().CpfOperador, ctx().CompetenciaAtual,
                          [this, destino](report::Report& r) { report::emitir(r, destino, {}, 1, this); });
    for (QCheckBox* c : indices_)
        c->setChecked(false);
}

} // namespace tavrin
