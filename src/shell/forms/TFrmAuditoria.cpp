#include "shell/forms/TFrmAuditoria.h"

#include "core/Contexto.h"
#include "shell/forms/Guardado.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrmAuditoria::TFrmAuditoria(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), dm_(std::make_unique<TDMAuditoria>(banco))
{
    setObjectName(QStringLiteral("TFrmAuditoria"));
    setWindowTitle(QStringLiteral("Auditoria do Sistema"));
    const FiltroAuditoria mes = FiltroAuditoria::daCompetencia(ctx().CompetenciaAtual);

    auto* competencia = new QLabel(QStringLiteral("Competência: ") + ctx().CompetenciaAtual, this);
    auto* caixa = new QGroupBox(QStringLiteral(" Consultar por... "), this);
    cpf_ = new EditMascara(kMascaraCpf, caixa);
    cpf_->setObjectName(QStringLiteral("edCpf"));
    empenho_ = new QLineEdit(caixa);
    empenho_->setObjectName(QStringLiteral("edEmpenho"));
    empenho_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), empenho_));
    inicio_ = new QDateEdit(mes.inicio, caixa);
    fim_ = new QDateEdit(mes.fim, caixa);
    for (QDateEdit* d : {inicio_, fim_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto* linha = new QHBoxLayout(caixa);
    linha->addWidget(new QLabel(QStringLiteral("C.P.F."), caixa));
    linha->addWidget(cpf_);
    linha->addWidget(new QLabel(QStringLiteral("Empenho"), caixa));
    linha->addWidget(empenho_);
    auto* datas = new QGroupBox(QStringLiteral(" Data da Alteração "), caixa);
    auto* ld = new QHBoxLayout(datas);
    ld->addWidget(inicio_);
    ld->addWidget(new QLabel(QStringLiteral("até"), datas));
    ld->addWidget(fim_);
    linha->addWidget(datas);

    abas_ = new QTabWidget(this);
    const auto& tabelas = dm_->tabelas();
    for (std::size_t i = 0; i < tabelas.size(); ++i) {
        auto* grade = new GradeDataset(*tabelas[i]);
        grade->setObjectName(QStringLiteral("grade%1").arg(i));
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        abas_->addTab(grade, TDMAuditoria::abas().at(int(i)));
    }

    auto* l = new QVBoxLayout(this);
    l->addWidget(competencia);
    l->addWidget(caixa);
    l->addWidget(abas_);

    abas_->setCurrentIndex(0);
    AtualizaGrid();
    // A database error leaves the tabs not reloaded yet as they were.
    const auto atualizar = guardado([this] { AtualizaGrid(); });
    connect(cpf_, &QLineEdit::textChanged, this, atualizar);
    connect(empenho_, &QLineEdit::textChanged, this, atualizar);
    connect(inicio_, &QDateEdit::dateChanged, this, atualizar);
    connect(fim_, &QDateEdit::dateChanged, this, atualizar);
    resize(900, 560);
}

TFrmAuditoria::~TFrmAuditoria()
{
    // The grids go before the data module they show.
    delete abas_;
    for (db::Dataset* ds : dm_->tabelas())
        ds->close();
}

void TFrmAuditoria::AtualizaGrid()
{
    FiltroAuditoria f;
    f.cpf = cpf_->valor();
    f.numero = empenho_->text();
    f.inicio = inicio_->date();
    f.fim = fim_->date();
    dm_->AtualizaGrid(f);
}

} // namespace tavrin
