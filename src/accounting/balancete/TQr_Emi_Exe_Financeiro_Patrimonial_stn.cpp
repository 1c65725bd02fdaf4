#include "accounting/balancete/TQr_Emi_Exe_Financeiro_Patrimonial_stn.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The entity accounts join only with a value of their own; the RPPS account
// shows when it or a linked account has one.
const QString kSqlRpps = QStringLiteral(R"(
select c.CODCONTA, c.DESCRICAO, c.VANOD, c.VANOC, c.VALORANTD, c.VALORANTC, c.DEBITO, c.CREDITO,
       p.CODIGO, p.CODCONTA CODCONTA_1, p.DESCRICAO DESCRICAO_1, p.CODCONTARPPS, p.VANOD VANOD_1, p.VANOC VANOC_1,
       p.VALORANTD VALORANTD_1, p.VALORANTC VALORANTC_1, p.DEBITO DEBITO_1, p.CREDITO CREDITO_1
  from TBCONTABILRPPS c
  left join TBPCONTAS p on c.CODCONTA = p.CODCONTARPPS
        and (p.VANOD <> 0 or p.VANOC <> 0 or p.VALORANTD <> 0 or p.VALORANTC <> 0 or p.DEBITO <> 0 or p.CREDITO <> 0)
 where c.VANOD <> 0 or c.VANOC <> 0 or c.VALORANTD <> 0 or c.VALORANTC <> 0 or c.DEBITO <> 0 or c.CREDITO <> 0
    or p.VANOD <> 0 or p.VANOC <> 0 or p.VALORANTD <> 0 or p.VALORANTC <> 0 or p.DEBITO <> 0 or p.CREDITO <> 0
 order by c.CODCONTA, p.CODIGO)");

// Where each group of d.d.d.d.d.dd.dd.dd begins and its width.
constexpr int kInicio[] = {0, 1, 2, 3, 4, 5, 7, 9};
constexpr int kTamanho[] = {1, 1, 1, 1, 1, 2, 2, 2};

QString grupos(const QString& codigo, int n)
{
    QStringList partes;
    for (int i = 0; i < n; ++i)
        partes << codigo.mid(kInicio[i], kTamanho[i]);
    return partes.join(QLatin1Char('.'));
}

struct Saldos {
    Currency anterior, atual;
};

// S0 = (VANOD + VALORANTD) - (VANOC + VALORANTC); S1 = S0 + DEBITO - CREDITO.
Saldos saldos(const Row& r, const QString& sufixo)
{
    auto v = [&](const char* c) { return r.currency(QLatin1String(c) + sufixo); };
    const Currency s0 = v("VANOD") + v("VALORANTD") - v("VANOC") - v("VALORANTC");
    return {s0, s0 + v("DEBITO") - v("CREDITO")};
}

QString moeda(const Currency& c)
{
    return c.format(kMascaraMoeda);
}

} // namespace

CodigoContaRpps codigoContaRpps(const QString& codconta, const QString& descricao)
{
    int ultima = 0; // position (1-based) of the last non-zero digit
    for (int i = 0; i < codconta.size() && i < 11; ++i)
        if (codconta[i] != QLatin1Char('0'))
            ultima = i + 1;
    int niveis = 1;
    if (ultima >= 10)
        niveis = 8;
    else if (ultima >= 8)
        niveis = 7;
    else if (ultima >= 6)
        niveis = 6;
    else if (ultima >= 1)
        niveis = ultima;
    return {grupos(codconta, niveis), QString(2 * (niveis - 1), QLatin1Char(' ')) + descricao};
}

QString codigoCompletoRpps(const QString& codigo)
{
    return grupos(codigo, 8);
}

std::shared_ptr<MemoryRowSource> consultaFinanceiroPatrimonialRpps(db::Database& banco)
{
    return queryRows(banco, kSqlRpps);
}

TQr_Emi_Exe_Financeiro_Patrimonial_stn::TQr_Emi_Exe_Financeiro_Patrimonial_stn(const QString& tituloRelatorio,
                                                                               bool contasRpps)
    : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape()), contasRpps_(contasRpps)
{
    documentName = QStringLiteral("TQr_Emi_Exe_Financeiro_Patrimonial_stn");
    frame.dados.tituloRelatorio = tituloRelatorio;
    montarCabecalhoColunas();
    montarConta();
    montarDetalhe();
    montarRodapes();
}

void TQr_Emi_Exe_Financeiro_Patrimonial_stn::reportStart()
{
    classe_ = {};
    geral_ = {};
}

std::array<Element*, 6> TQr_Emi_Exe_Financeiro_Patrimonial_stn::valoresNaBanda(Band& b, const Font& f)
{
    std::array<Element*, 6> e{};
    for (int i = 0; i < 6; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight)
                    .named(QStringLiteral("VALOR%1").arg(i + 1));
    return e;
}

void TQr_Emi_Exe_Financeiro_Patrimonial_stn::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 13;
    const Font f = sans(7, true);
    const double w = page.contentWidth();
    const double x = Col::valores, l = Col::largura;
    h.line(0, 0, w, 0);
    h.line(0, 12.5, w, 12.5);
    h.text(Col::codigo, 1, Col::reduzido - Col::codigo, 4, QStringLiteral("Conta Contábil"), f, Qt::AlignHCenter);
    h.text(Col::reduzido, 1, Col::descricao - Col::reduzido, 4, QStringLiteral("Código"), f, Qt::AlignHCenter);
    h.text(Col::reduzido, 6, Col::descricao - Col::reduzido, 4, QStringLiteral("Reduz."), f, Qt::AlignHCenter);
    h.text(Col::descricao + 1, 6, x - Col::descricao, 4, QStringLiteral("Descrição"), f);
    const char* blocos[] = {"Saldo Anterior", "Movimento Mensal", "Saldo Atual"};
    for (int b = 0; b < 3; ++b) {
        h.text(x + 2 * b * l, 1, 2 * l, 4, QString::fromUtf8(blocos[b]), f, Qt::AlignHCenter);
        h.text(x + 2 * b * l, 6, l, 4, QStringLiteral("Débito"), f, Qt::AlignHCenter);
        h.text(x + (2 * b + 1) * l, 6, l, 4, QStringLiteral("Crédito"), f, Qt::AlignHCenter);
        h.line(x + 2 * b * l, 0, x + 2 * b * l, 12.5);
    }
    for (double v : {0.0, Col::reduzido, Col::descricao, w})
        h.line(v, 0, v, 12.5);
    h.line(x, 5.5, w, 5.5);
}

void TQr_Emi_Exe_Financeiro_Patrimonial_stn::montarConta()
{
    // The class group (its footer is the subtotal) and the account group.
    Group& classe = addGroup([](const Row& r) { return r.text(QStringLiteral("CODCONTA")).left(1); });
    classe.header.name = QStringLiteral("QRGroup1");
    Group& conta = addGroup(QStringLiteral("CODCONTA"));
    Band& b = conta.header;
    b.name = QStringLiteral("QRGroup2");
    b.height = 4.5;
    const Font f = sans(7, true);
    Element* cod = &b.text(Col::codigo, 0, Col::reduzido - Col::codigo, 4, {}, f).named(QStringLiteral("COD"));
    b.text(Col::reduzido, 0, Col::descricao - Col::reduzido, 4, {}, f).named(QStringLiteral("CONV"));
    Element* desc =
        &b.text(Col::descricao + 1, 0, Col::valores - Col::descricao - 1, 4, {}, f).named(QStringLiteral("DESC"));
    const auto valores = valoresNaBanda(b, f);
    b.beforePrint = [this, cod, desc, valores](Band&) {
        const Row& r = row();
        const CodigoContaRpps c =
            codigoContaRpps(r.text(QStringLiteral("CODCONTA")).trimmed(), r.text(QStringLiteral("DESCRICAO")));
        cod->text = c.codigo;
        desc->text = c.descricao;
        for (Element* e : valores)
            e->text.clear();
        const Saldos s = saldos(r, {});
        if (s.anterior > Currency())
            valores[0]->text = moeda(s.anterior);
        else if (s.anterior < Currency())
            valores[1]->text = moeda(-s.anterior);
        valores[2]->text = moeda(r.currency(QStringLiteral("DEBITO")));
        valores[3]->text = moeda(r.currency(QStringLiteral("CREDITO")));
        if (s.atual > Currency())
            valores[4]->text = moeda(s.atual);
        else if (s.atual < Currency())
            valores[5]->text = moeda(-s.atual);
    };
    conta.footer.name = QStringLiteral("QRBand1");
    conta.footer.enabled = false;
}

void TQr_Emi_Exe_Financeiro_Patrimonial_stn::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    const Font f = sans(7);
    Element* cod = &d.text(Col::codigo, 0, Col::reduzido - Col::codigo, 4, {}, f).named(QStringLiteral("CodD"));
    Element* conv = &d.text(Col::reduzido, 0, Col::descricao - Col::reduzido, 4, {}, f, Qt::AlignHCenter)
                         .named(QStringLiteral("ConvD"));
    Element* desc =
        &d.text(Col::descricao + 1, 0, Col::valores - Col::descricao - 1, 4, {}, f).named(QStringLiteral("DescD"));
    const auto valores = valoresNaBanda(d, f);
    d.beforePrint = [this, cod, conv, desc, valores](Band& band) {
        const Row& r = row();
        const QString codigo =
            r.text(contasRpps_ ? QStringLiteral("CODCONTARPPS") : QStringLiteral("CODCONTA_1")).trimmed();
        // An RPPS account without a linked account: nothing prints or counts.
        if (r.isNull(QStringLiteral("CODIGO")) || codigo.isEmpty()) {
            band.height = 0;
            return;
        }
        band.height = 4.5;
        conv->text = formatValue(r[QStringLiteral("CODIGO")], QStringLiteral("00000"));
        cod->text = codigoCompletoRpps(codigo);
        const QString nome = r.text(QStringLiteral("DESCRICAO_1"));
        desc->text = codigo.mid(1).count(QLatin1Char('0')) == codigo.size() - 1 ? nome : QString(15, u' ') + nome;
        for (Element* e : valores)
            e->text.clear();
        const Saldos s = saldos(r, QStringLiteral("_1"));
        Seis parcela{};
        if (s.anterior > Currency())
            parcela[0] = s.anterior;
        else if (s.anterior < Currency())
            parcela[1] = -s.anterior;
        parcela[2] = r.currency(QStringLiteral("DEBITO_1"));
        parcela[3] = r.currency(QStringLiteral("CREDITO_1"));
        if (s.atual > Currency())
            parcela[4] = s.atual;
        else if (s.atual < Currency())
            parcela[5] = -s.atual;
        for (int i = 0; i < 6; ++i) {
            // A zero balance leaves its columns empty; the month columns always print.
            if (parcela[i] != Currency() || i == 2 || i == 3)
                valores[i]->text = moeda(parcela[i]);
            classe_[i] += parcela[i];
            geral_[i] += parcela[i];
        }
    };
}

void TQr_Emi_Exe_Financeiro_Patrimonial_stn::montarRodapes()
{
    const Font f = sans(7, true);
    const double w = page.contentWidth();
    Band& c = groups()[0].footer;
    c.name = QStringLiteral("QRBand2");
    c.height = 6;
    c.line(0, 0.5, w, 0.5);
    c.text(Col::descricao + 1, 1, Col::valores - Col::descricao - 2, 4, QStringLiteral("Total  -  R$"), f,
           Qt::AlignRight);
    const auto subtotais = valoresNaBanda(c, f);
    for (Element* e : subtotais)
        e->rect.moveTop(1);
    c.beforePrint = [this, subtotais](Band&) {
        for (int i = 0; i < 6; ++i)
            subtotais[i]->text = moeda(classe_[i]);
        classe_ = {};
    };
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.line(0, 0.5, w, 0.5);
    s.text(Col::descricao + 1, 1.5, Col::valores - Col::descricao - 2, 4, QStringLiteral("Total da Geral  -  R$"), f,
           Qt::AlignRight);
    const auto totais = valoresNaBanda(s, f);
    for (Element* e : totais)
        e->rect.moveTop(1.5);
    s.beforePrint = [this, totais](Band&) {
        for (int i = 0; i < 6; ++i)
            totais[i]->text = moeda(geral_[i]);
    };
    frame.addSignatureBlock(s, 10);
}

std::unique_ptr<TQr_Emi_Exe_Financeiro_Patrimonial_stn> prepararFinanceiroPatrimonialRpps(db::Database& banco)
{
    ui().info(kMsgNecessarioAtualizacao);
    ctx().TipoContasRelatorio = kTipoContasRpps;
    auto linhas = consultaFinanceiroPatrimonialRpps(banco);
    if (linhas->rowCount() == 0)
        return nullptr;
    auto rel = std::make_unique<TQr_Emi_Exe_Financeiro_Patrimonial_stn>(kTituloFinanceiroPatrimonialRpps,
                                                                        ctx().TipoContasRelatorio == kTipoContasRpps);
    rel->setRows(linhas);
    return rel;
}

} // namespace tavrin
