#include "reports/forms/TFrmIntervaloEmpenho.h"

#include "kit/forms/EditMascara.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmIntervaloEmpenho::TFrmIntervaloEmpenho(const QString& competencia, QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmIntervaloEmpenho"));
    setWindowTitle(QStringLiteral("Emissão de Empenhos "));
    auto* l = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Opções "), this);
    auto* g = new QGridLayout(grupo);
    porMes_ = new QRadioButton(QStringLiteral("Por Mês     :"), grupo);
    porMes_->setObjectName(QStringLiteral("RadioButton1"));
    porIntervalo_ = new QRadioButton(QStringLiteral("Por Intervalo de Empenho:"), grupo);
    porIntervalo_->setObjectName(QStringLiteral("RadioButton2"));
    const QDate primeiro(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1);
    inicio_ = new QDateEdit(primeiro, grupo);
    inicio_->setObjectName(QStringLiteral("DateTimePicker1"));
    fim_ = new QDateEdit(primeiro.addDays(primeiro.daysInMonth() - 1), grupo);
    fim_->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {inicio_, fim_})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    inicial_ = new EditMascara(QStringLiteral("0000000"), grupo);
    inicial_->setObjectName(QStringLiteral("MaskEdit1"));
    final_ = new EditMascara(QStringLiteral("0000000"), grupo);
    final_->setObjectName(QStringLiteral("MaskEdit2"));
    g->addWidget(porMes_, 0, 0);
    g->addWidget(inicio_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), grupo), 0, 2);
    g->addWidget(fim_, 0, 3);
    g->addWidget(porIntervalo_, 1, 0);
    g->addWidget(inicial_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("à"), grupo), 1, 2);
    g->addWidget(final_, 1, 3);
    l->addWidget(grupo);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    l->addWidget(ok, 0, Qt::AlignRight);
    resize(384, 160);
    connect(porMes_, &QRadioButton::toggled, this, [this](bool marcado) { escolher(marcado); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    porIntervalo_->setChecked(true);
    escolher(false);
}

void TFrmIntervaloEmpenho::escolher(bool porMes)
{
    if (porMes) {
        inicial_->clear();
        final_->clear();
    }
    inicial_->setEnabled(!porMes);
    final_->setEnabled(!porMes);
    inicio_->setEnabled(porMes);
    fim_->setEnabled(porMes);
    (porMes ? static_cast<QWidget*>(inicio_) : inicial_)->setFocus();
}

IntervaloEmpenho TFrmIntervaloEmpenho::resultado() const
{
    IntervaloEmpenho i;
    i.porMes = porMes_->isChecked();
    if (i.porMes) {
        i.inicio = inicio_->date();
        i.fim = fim_->date();
    } else {
        i.inicial = inicial_->valor().trimmed().toInt();
        i.final_ = final_->valor().trimmed().toInt();
    }
    return i;
}

} // namespace tavrin
