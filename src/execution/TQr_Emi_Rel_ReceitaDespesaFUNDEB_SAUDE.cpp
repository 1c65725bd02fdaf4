/*
 * Prints the revenue and expense rows of one legal index by TIPO and month, then summarises the
 * share applied. Revenue is told from expense by position: the TIPO header counts groups in
 * contados_, and the detail callback picks the receita or despesa totals by that count, so revenue
 * groups must come first. The TIPO footer calls rodapeGrupo(), which turns the group code into
 * captions and figures and keeps I_, II_, III_, IV_, VI_, magisterio_ and outras_ for later. The
 * summary calls resumo(), which combines them for the tipoIndice_ at hand. The expressions read
 * members at print time, so the callbacks must fill them first.
 */
#include "execution/TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE.h"

#include <QHash>
#include <optional>

namespace tavrin {

using namespace report;

namespace {

const QString kMascara = QStringLiteral("#,##0.00");

// The groups that do not move the counter: the revenue parts of the MDE
// statement after the taxes.
const QStringList kGruposNaoContados = {"1102", "1201", "1202", "1203", "1204"};

// Header texts by TIPO code. descricaoGrupo() falls back to the general revenue text for a code
// that is not here, as for 1100, so a new expense group needs its entry.
const QHash<QString, QString>& descricoes()
{
    static const QHash<QString, QString> d{
        {"1102", "RECEITAS DE APLICAÇÃO FINANCEIRA DE RECUROSO DO FUNDEB"},
        {"1201", "RECEITAS DESTINADAS AO FUNDEB DURANTE O PERÍODO"},
        {"1202", "RECEITAS DE APLICAÇÃO DO FUNDEB DURANTE O PERÍODO"},
        {"1203", "RECEITAS RECEBIDAS DO FUNDEB DURANTE O PERÍODO"},
        {"1204", "RECEITAS COMPLEMENTAÇÃO DA UNIÃO AO FUNDEB DURANTE O PERÍODO"},
        {"2118", "DESPESAS PAGAS - FUNDEB MAGISTÉRIO 60%"},
        {"2119", "DESPESAS PAGAS - FUNDEB OUTRAS DESPESAS 40%"},
        {"2314", "DESPESAS PAGAS - SAÚDE SUS"},
        {"2400", "DESPESAS PAGAS - SAÚDE RECURSOS PRÓPRIOS 15%"},
        {"2402", "DESPESAS PAGAS - SAÚDE RECURSOS PRÓPRIOS 15%"},
        {"6101", "Sub-Funnção: 361  Fonte: TRANSF. IMPOSTOS - DESPESAS Liquidadas - MDE 25%"},
        {"6118", "Sub-Funnção: 361  Fonte: FUNDEB 60% Liquidadas - MDE 25%"},
        {"6119", "Sub-Funnção: 361  Fonte: FUNDEB 40% - DESPESAS Liquidadas - MDE 25%"},
        {"6501", "Sub-Funnção: 365  Fonte: TRANSF. IMPOSTOS - DESPESAS Liquidadas - MDE 25%"},
        {"6518", "Sub-Funnção: 365  Fonte: FUNDEB 60% - DESPESAS Liquidadas - MDE 25%"},
        {"6519", "Sub-Funnção: 365  Fonte: FUNDEB 40% - DESPESAS Liquidadas - MDE 25%"},
    };
    return d;
}

} // namespace

QString TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::descricaoGrupo(const QString& tipo)
{
    const QString t = tipo.trimmed();
    // 66xx and 67xx print the subfunction 365 texts of the same source.
    const QString chave = (t.startsWith(QStringLiteral("66")) || t.startsWith(QStringLiteral("67")))
                              ? QStringLiteral("65") + t.mid(2)
                              : t;
    return descricoes().value(chave, QStringLiteral("RECEITAS ARRECADADAS DURANTE O PERÍODO"));
}

Currency TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::percentual(Currency valor, Currency base)
{
    // A base of zero, as when there was no revenue, gives 0.00 and avoids the division. 30.00 over
    // 120.00 gives 25.00, a Currency that prints with the same mask as the amounts.
    return base == Currency() ? Currency() : valor.percentOf(base);
}

TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE(int tipoIndice, const QString& titulo,
                                                                               const QString& subtitulo,
                                                                               const QString& ano)
    : FramedReport(HeaderVariant::Subtitle), tipoIndice_(tipoIndice), ano_(ano)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE");
    frame.dados.tituloRelatorio = titulo;
    // The second line is the "Competência:" label with the period.
    frame.dados.subtituloRelatorio = QStringLiteral("Competência: ") + subtitulo;
    const double w = page.contentWidth();
    columnHeader.height = 9;
    columnHeader.text(0, 0.5, 28, 4, QStringLiteral("Cód. Receita /"), sans(8, true));
    columnHeader.text(0, 4.5, 28, 4, QStringLiteral("Empenho"), sans(8, true));
    columnHeader.text(30, 4.5, 26, 4, QStringLiteral("Data/Comp."), sans(8, true));
    columnHeader.text(58, 4.5, 100, 4, QStringLiteral("Descrição "), sans(8, true));
    columnHeader.text(w - 30, 4.5, 30, 4, QStringLiteral("Valor R$"), sans(8, true), Qt::AlignRight);
    columnHeader.line(0, 8.8, w, 8.8);
    montarGrupos(w);
    montarResumo(w);
}

void TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::reportStart()
{
    receita_ = despesa_ = receitaGrupo_ = despesaGrupo_ = Currency();
    I_ = II_ = III_ = IV_ = VI_ = magisterio_ = outras_ = Currency();
    contados_ = 0;
    // A code without an entry in rodapeGrupo() prints what these still hold, so text left from an
    // earlier run would show under the first such group. totalDefinido_, resumo_ and linhaExtra_
    // need no reset: rodapeGrupo() and resumo() set them before they are read.
    legendaTotal_.clear();
    valorTotal_ = Currency();
    indices_ = {};
}

void TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::montarGrupos(double w)
{
    Group& tipo = addGroup(QStringLiteral("TIPO"));
    tipo.header.height = 6;
    tipo.header.expression(
        0, 1, w, 4, [this] { return descricaoGrupo(row().text(QStringLiteral("TIPO"))); }, sans(9, true));
    // Has to run once per group and before its first detail row, since the detail relies on the
    // count. With groups 1100, 1102, 2118 and 2119 the count goes 1, 1, 2, 3: the first two are
    // revenue, the others expense.
    tipo.header.beforePrint = [this](Band&) {
        if (!kGruposNaoContados.contains(row().text(QStringLiteral("TIPO")).trimmed()))
            ++contados_;
        receitaGrupo_ = despesaGrupo_ = Currency();
    };
    Group& mes = addGroup(QStringLiteral("SIT"));
    mes.header.height = 5;
    // Characters two and three of SIT are the month: "105" with ano_ "2021" prints 05/2021.
    mes.header.expression(
        4, 0.5, w - 4, 4,
        [this] { return QStringLiteral("Competência: ") + row().text(QStringLiteral("SIT")).mid(1, 2) + u'/' + ano_; },
        sans(8, true));

    detail.height = 4.5;
    detail.field(0, 0, 28, 4, QStringLiteral("REFERENCIA1"), {}, sans(8));
    detail.field(30, 0, 26, 4, QStringLiteral("REFERENCIA2"), {}, sans(8));
    detail.field(58, 0, w - 90, 4, QStringLiteral("DESC0"), {}, sans(8));
    detail.field(w - 30, 0, 30, 4, QStringLiteral("VALOR01"), kMascara, sans(8), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        // Zero counts as revenue too, for an uncounted group that comes before the first counted
        // one.
        if (contados_ <= 1) {
            receita_ += v;
            receitaGrupo_ += v;
        } else {
            despesa_ += v;
            despesaGrupo_ += v;
        }
    };

    Band& f = tipo.footer;
    f.height = 15;
    f.line(0, 0.5, w, 0.5);
    f.expression(
         0, 1, w - 32, 4, [this] { return legendaTotal_; }, sans(8, true), Qt::AlignRight)
        .named(QStringLiteral("lbTotal"));
    // Without a fixed total the line shows receita_, the revenue since the start of the report and
    // not that of the group alone.
    f.expression(
         w - 30, 1, 30, 4, [this] { return (totalDefinido_ ? valorTotal_ : receita_).format(kMascara); }, sans(8, true),
         Qt::AlignRight)
        .named(QStringLiteral("lbValor"));
    // Two index lines at 5.5 and 10, ending at 14 in a band of 15. An unused line prints empty and
    // keeps its space.
    for (int i = 0; i < 2; ++i) {
        f.expression(
            0, 5.5 + 4.5 * i, w - 32, 4, [this, i] { return indices_[i].visivel ? indices_[i].legenda : QString(); },
            sans(8), Qt::AlignRight);
        f.expression(
            w - 30, 5.5 + 4.5 * i, 30, 4,
            [this, i] { return indices_[i].visivel ? indices_[i].valor.format(kMascara) : QString(); }, sans(8),
            Qt::AlignRight);
    }
    // Must run before the expressions above are evaluated, while row() still gives a row of the
    // closing group.
    f.beforePrint = [this](Band&) { rodapeGrupo(row().text(QStringLiteral("TIPO")).trimmed()); };
}

void TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::rodapeGrupo(const QString& tipo)
{
    // nullopt asks for the running receita_; a given value is shown even when it is zero, which is
    // why a flag goes with valorTotal_.
    auto total = [this](const QString& legenda, std::optional<Currency> valor) {
        legendaTotal_ = legenda;
        totalDefinido_ = valor.has_value();
        valorTotal_ = valor.value_or(Currency());
    };
    auto indices = [this](const Linha& a, const Linha& b) { indices_ = {a, b}; };
    const Linha vazia;
    auto linha = [](const char* legenda, Currency v) { return Linha{QString::fromUtf8(legenda), v, true}; };
    const QString receitaTotal = QStringLiteral("Total da Receita R$ ");
    const QString n = tipo;
    if (n == u"1100") {
        total(receitaTotal, std::nullopt);
        // Revenue of 1,000.00 gives 600.00 and 400.00 here.
        indices(linha("Valor p/ aplicação no FUNDEB (MAGISTÉRIO 60%) - R$", receita_ * 60 / 100),
                linha("Valor p/ aplicação no FUNDEB (OUTRAS DESPESAS 40%) - R$", receita_ * 40 / 100));
    } else if (n == u"1200") {
        // Taken now because receita_ goes on growing through 1201 to 1204, which do not move the
        // counter; resumo() needs the taxes alone as its base.
        I_ = receita_;
        total(QStringLiteral("Total de Receitas de Impostos (I) - R$"), std::nullopt);
        indices(vazia, vazia);
    } else if (n == u"1201") {
        II_ = receitaGrupo_;
        total(QStringLiteral("Total das Receitas Destinadas ao FUNDEB (II) - R$"), II_);
        indices(vazia, vazia);
    } else if (n == u"1202") {
        III_ = receitaGrupo_;
        total(QStringLiteral("Total de Aplicações Financeiras dos Recursos do FUNDEB (III) - R$"), III_);
        indices(vazia, vazia);
    } else if (n == u"1203") {
        // II_ comes from the 1201 footer, so that group must be printed before this one; without
        // it II_ is still zero. 900.00 received against 1,000.00 destined gives a result of
        // -100.00.
        IV_ = receitaGrupo_;
        total(QStringLiteral("Total das Receitas Recebidas do FUNDEB (IV) - R$"), IV_);
        indices(vazia, linha("Resultado Líquido das Transferências do FUNDEB (V = IV - II) R$", IV_ - II_));
    } else if (n == u"1204") {
        VI_ = receitaGrupo_;
        total(QStringLiteral("Total da Complementação da União ao FUNDEB (VI) - R$"), VI_);
        indices(vazia, vazia);
    } else if (n == u"1300") {
        total(receitaTotal, std::nullopt);
        indices(linha("Valor p/ aplicação com SAÚDE (SUS) - R$", receita_), vazia);
    } else if (n == u"1400") {
        total(receitaTotal, std::nullopt);
        indices(linha("Valor p/ aplicação com SAÚDE (RECURSOS PRÓPRIOS 15%) - R$", receita_ * 15 / 100), vazia);
    } else if (n == u"2118") {
        // Kept for the split line in resumo(), because the next group header clears despesaGrupo_.
        // The percentage is over the whole revenue, not over its 60% part: 650.00 of 1,000.00
        // gives 65.00.
        magisterio_ = despesaGrupo_;
        total(QStringLiteral("Total da Despesa com FUNDEB MAGISTÉRIO - R$"), despesaGrupo_);
        indices(linha("Receita apurada p/ aplicação no FUNDEB (MAGISTÉRIO 60%) - R$", receita_),
                linha("% da Despesa aplicada no FUNDEB - MAGISTÉRIO", percentual(despesaGrupo_, receita_)));
    } else if (n == u"2119") {
        outras_ = despesaGrupo_;
        total(QStringLiteral("Total da Despesa com FUNDEB OUTRAS DESPESAS - R$"), despesaGrupo_);
        indices(linha("Receita apurada p/ aplicação no FUNDEB (OUTRAS DESPESAS 40%) - R$", receita_),
                linha("% da Despesa aplicada no FUNDEB (OUTRAS DESPESAS)", percentual(despesaGrupo_, receita_)));
    } else if (n == u"2314") {
        total(QStringLiteral("Total da Despesa com SAÚDE (SUS) - R$"), despesaGrupo_);
        indices(linha("Receita apurada p/ aplicação com SAÚDE (SUS) - R$", receita_),
                linha("% da Despesa aplicada com SAÚDE (SUS)", percentual(despesaGrupo_, receita_)));
    } else if (n == u"2400" || n == u"2402") {
        total(QStringLiteral("Total da Despesa com SAÚDE (RECURSOS PRÓPRIOS) - R$"), despesaGrupo_);
        indices(linha("Receita apurada p/ aplicação com SAÚDE (RECURSOS PRÓPRIOS 15%) - R$", receita_),
                linha("% da Despesa aplicada com SAÚDE (RECURSOS PRÓPRIOS)", percentual(despesaGrupo_, receita_)));
    } else if ((n.startsWith(u"61") || n.startsWith(u"65")) && QStringList{"01", "18", "19"}.contains(n.mid(2))) {
        total(QStringLiteral("Total da Despesa Liquidada Sub-Funnção: ") + (n.startsWith(u"61") ? "361" : "365") +
                  QStringLiteral("  Fonte: ") + n.mid(2) + QStringLiteral(" - R$"),
              despesaGrupo_);
        indices(vazia, vazia);
    } else {
        // No entry (1102, 66xx, 67xx...): the captions and index values of
        // the footer before it; the total shows the revenue.
        totalDefinido_ = false;
    }
}

void TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::montarResumo(double w)
{
    summary.height = 32;
    summary.line(0, 0.5, w, 0.5);
    summary.text(0, 1.5, 60, 4, QStringLiteral("Aplicação de Recursos:"), sans(9, true));
    // Lines at 6, 10.5, 15 and 19.5; the extra line follows at 24.5, so a fifth line here would
    // run into it.
    for (int i = 0; i < 4; ++i) {
        summary.expression(
            0, 6 + 4.5 * i, w - 32, 4, [this, i] { return resumo_[i].visivel ? resumo_[i].legenda : QString(); },
            sans(8, true), Qt::AlignRight);
        summary.expression(
            w - 30, 6 + 4.5 * i, 30, 4,
            [this, i] { return resumo_[i].visivel ? resumo_[i].valor.format(kMascara) : QString(); }, sans(8, true),
            Qt::AlignRight);
    }
    summary.expression(
        0, 24.5, w, 4, [this] { return linhaExtra_; }, sans(8), Qt::AlignRight);
    frame.addSignatureBlock(summary, 32);
    summary.beforePrint = [this](Band&) { resumo(); };
}

void TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE::resumo()
{
    auto l = [](const char* legenda, Currency v) { return Linha{QString::fromUtf8(legenda), v, true}; };
    // By now receita_ and despesa_ hold the whole report. Case 2 does not use this share: it works
    // with I_ and limite.
    const Currency pct = percentual(despesa_, receita_);
    // Set again in cases 1 and 2 alone, so the others print an empty line.
    linhaExtra_.clear();
    switch (tipoIndice_) {
    case 1:
        resumo_ = {l("Receita para aplicação no FUNDEB - R$ ( II )", receita_),
                   l("Despesa aplicada no FUNDEB - R$ ( III )", despesa_),
                   l("% Aplicado no FUNDEB ( (III/(I+II)) * 100 )", pct), Linha{}};
        // The combined share split by group: with 1,000.00 of revenue, 650.00 for 2118 and 300.00
        // for 2119 print 65.00 and 30.00, while the line above shows 95.00.
        linhaExtra_ = QStringLiteral("( Magistério(") + percentual(magisterio_, receita_).format(kMascara) +
                      QStringLiteral("%) / Outras Despesas(") + percentual(outras_, receita_).format(kMascara) +
                      QStringLiteral("%) )");
        break;
    case 2: {
        // A negative transfer result raises the figure. With despesa_ 3,000.00, VI_ 100.00, IV_ -
        // II_ at -50.00 and III_ 20.00 it is 2,930.00, and over an I_ of 10,000.00 the share is
        // 29.30.
        const Currency limite = despesa_ - VI_ - (IV_ - II_) - III_;
        resumo_ = {l("Resultado Líquido das Transferências do FUNDEB (VII = V)  - R$", IV_ - II_),
                   l("Receitas Aplicação Financeira do FUNDEB (VIII) - R$", III_),
                   l("Total das Despesas para Fins de Limite (VIX = TD MDE-VI-VII-VIII) - R$", limite),
                   l("% Aplicado no MDE ( VIX / I * 100 )", percentual(limite, I_))};
        linhaExtra_ =
            QStringLiteral(" (Total das Despesas MDE - R$ ") + despesa_.format(kMascara) + QStringLiteral(")");
        break;
    }
    case 3:
        resumo_ = {l("Receita para aplicação na SAÚDE (SUS) - R$ ( I )", receita_),
                   l("Despesa aplicada na SAÚDE (SUS) - R$ ( II )", despesa_),
                   l("% Aplicado na SAÚDE (SUS) ( ( II/I ) * 100 )", pct),
                   l("Saldo a aplicar na SAÚDE (SUS) - R$ ( I-II )", receita_ - despesa_)};
        break;
    default:
        // Reached by any tipoIndice_ but 1, 2 and 3. The share is over the full revenue, but the
        // balance is against 15% of it: 1,000.00 received and 120.00 spent give 12.00% and 30.00
        // left; above 15% the balance is negative.
        resumo_ = {l("Receita para aplicação na SAÚDE - RECURSOS PRÓPRIOS - R$ ( I )", receita_),
                   l("Despesa aplicada na SAÚDE - RECURSOS PRÓPRIOS - R$ ( II )", despesa_),
                   l("% Aplicado na SAÚDE - RECURSOS PRÓPRIOS ( ( II/I ) * 100 )", pct),
                   l("Saldo à aplicar na SAÚDE - RECURSOS PRÓPRIOS - R$ ( I-II) ", receita_ * 15 / 100 - despesa_)};
        break;
    }
}

} // namespace tavrin
