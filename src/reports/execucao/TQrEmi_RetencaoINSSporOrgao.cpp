#include "reports/execucao/TQrEmi_RetencaoINSSporOrgao.h"

#include "core/ArquivosDados.h"
#include "execution/ExtratoFornecedor.h"
#include "report/DbRowSources.h"
#include "report/Report.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <stdexcept>
#include <xlsxwriter.h>

namespace tavrin {

using namespace report;

namespace {

// One select per kind of commitment; the bank account of the payment joined.
const QString kSqlOrgao = QStringLiteral(R"(
select e.ORGAO, o.DESCR, c.CODIGO, f.NOME, e.NDESP, e.HISTORICO, c.VALOR, c.DATAMOV, c.DOC_DEBAUT, c.DOC,
       c.TPLANCAMENTO, e.NEMP, c.CHEQUE, %1 VALOREMP1, %2 VALOREMP2, %3 ANOEMP, f.CPFCNPJ, f.TIPOCREDOR, c.VL_EMP,
       c.CODCONTA, b.BANCO, b.AGENCIA, b.CONTA
  from TBCAIXA c
  join %4 e on %5
  join TBORGAO o on o.CODIGO = e.ORGAO
  join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join TBPCONTAS b on b.CODIGO = c.CODCONTA
 where c.RD = 1 and c.OE = 2 and c.CHAVE = :conta and c.DATAMOV between :inicio and :fim
   and substring(e.NDESP from 1 for 6) in %6 %7)");

struct ColRetencaoInssOrgao {
    static constexpr double controle = 0, doc = 14, credor = 50, documento = 110, empenho = 132, ano = 146, data = 156,
                            banco = 174, agencia = 184, conta = 198, largura = 24, vlEmpenho = 218, pago = 242,
                            retido = 253;
};

const char* const kTitulosPlanilha[] = {"Controle",
                                        "Unidade Gestora",
                                        "Credor / Origem da Receita",
                                        "Documento",
                                        "Empenho",
                                        "Ano",
                                        "Data da Retenção",
                                        "Banco",
                                        "Agência",
                                        "Conta",
                                        "Valor do Empenho",
                                        "Valor Pago",
                                        "Valor Retido",
                                        "Histórico"};

double numero(const Currency& c)
{
    return double(c.cents()) / 100.0;
}

} // namespace

ConsultaRelatorio sqlConsultaRetencaoINSSOrgao(const SelecaoRetencaoINSS& s)
{
    const FiltroExecucao& f = s.filtro;
    db::Params p{
        {QStringLiteral("inicio"), f.inicio}, {QStringLiteral("fim"), f.fim}, {QStringLiteral("conta"), s.conta}};
    QString cond = condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    if (!s.orgao.isEmpty()) {
        cond += QStringLiteral(" and e.ORGAO = :orgao");
        p.push_back({QStringLiteral("orgao"), s.orgao});
    }
    const QString naturezas = listaNaturezasINSS(s.natureza);
    const QString exercicio =
        kSqlOrgao.arg(QStringLiteral("e.VALOR"), QStringLiteral("cast(0 as numeric(15,2))"), QStringLiteral("e.ANOLOA"),
                      QStringLiteral("TBEMPENHO"), QStringLiteral("e.NEMP = c.NEMP"), naturezas, cond);
    // A carried-over commitment by its number and year together.
    const QString restos = kSqlOrgao.arg(QStringLiteral("e.VALOR_RP_P"), QStringLiteral("e.VALOR_RP_NP"),
                                         QStringLiteral("e.ANO"), QStringLiteral("TBRESTOSAPG"),
                                         QStringLiteral("e.NEMP = c.NEMP_RP and e.ANO = c.ANO_RP"), naturezas, cond);
    return {exercicio + QStringLiteral(" union all ") + restos + QStringLiteral(" order by 1, 8, 3"), p};
}

std::shared_ptr<MemoryRowSource> consultaRetencaoINSSOrgao(db::Database& banco, const SelecaoRetencaoINSS& s)
{
    const ConsultaRelatorio c = sqlConsultaRetencaoINSSOrgao(s);
    return queryRows(banco, c.sql, c.params);
}

QString documentoRetencaoINSS(const QString& cpfcnpj, const QString& tipoCredor)
{
    const QString numero = documentoCredor(cpfcnpj.trimmed().rightJustified(14, QLatin1Char('0')), tipoCredor);
    return (tipoCredor.trimmed() == QLatin1String("1") ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + numero;
}

ValoresRetencaoINSS valoresRetencaoINSS(const Row& r)
{
    const bool entrada = r.integer(QStringLiteral("TPLANCAMENTO")) == 1;
    const Currency pago = r.currency(QStringLiteral("VL_EMP"));
    const Currency retido = r.currency(QStringLiteral("VALOR"));
    return {r.currency(QStringLiteral("VALOREMP1")) + r.currency(QStringLiteral("VALOREMP2")), entrada ? pago : -pago,
            entrada ? retido : -retido};
}

TQrEmi_RetencaoINSSporOrgao::TQrEmi_RetencaoINSSporOrgao(const QString& linhaConta, const QString& natureza,
                                                         bool historico)
    : FramedReport(HeaderVariant::Account, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQrEmi_RetencaoINSSporOrgao");
    frame.dados.linhaConta = linhaConta;
    const Font cab = sans(6.5, true);
    const Font f = sans(6.5);
    const double largura = page.contentWidth();
    const double w = (largura - ColRetencaoInssOrgao::vlEmpenho) / 3; // the three amounts

    Band& h = columnHeader;
    h.height = 15;
    h.text(0, 0.5, largura, 4, natureza, sans(8, true)).named(QStringLiteral("LBNDESP"));
    h.text(ColRetencaoInssOrgao::controle, 10, 14, 4, QStringLiteral("Controle"), cab);
    h.text(ColRetencaoInssOrgao::doc, 10, 90, 4, QStringLiteral("Credor / Origem da Receita"), cab);
    h.text(ColRetencaoInssOrgao::documento, 10, 22, 4, QStringLiteral("Documento"), cab);
    h.text(ColRetencaoInssOrgao::empenho, 10, 14, 4, QStringLiteral("Empenho"), cab);
    h.text(ColRetencaoInssOrgao::ano, 10, 10, 4, QStringLiteral("Ano"), cab);
    h.text(ColRetencaoInssOrgao::data, 6, 18, 4, QStringLiteral("Data da"), cab);
    h.text(ColRetencaoInssOrgao::data, 10, 18, 4, QStringLiteral("Retenção"), cab);
    h.text(ColRetencaoInssOrgao::banco, 10, 10, 4, QStringLiteral("Banco"), cab);
    h.text(ColRetencaoInssOrgao::agencia, 10, 14, 4, QStringLiteral("Agência"), cab);
    h.text(ColRetencaoInssOrgao::conta, 10, 20, 4, QStringLiteral("Conta"), cab);
    h.text(ColRetencaoInssOrgao::vlEmpenho, 6, w, 4, QStringLiteral("Valor do"), cab, Qt::AlignRight);
    h.text(ColRetencaoInssOrgao::vlEmpenho, 10, w, 4, QStringLiteral("Empenho"), cab, Qt::AlignRight);
    h.text(ColRetencaoInssOrgao::vlEmpenho + w, 6, w, 4, QStringLiteral("Valor"), cab, Qt::AlignRight);
    h.text(ColRetencaoInssOrgao::vlEmpenho + w, 10, w, 4, QStringLiteral("Pago"), cab, Qt::AlignRight);
    h.text(ColRetencaoInssOrgao::vlEmpenho + 2 * w, 6, w, 4, QStringLiteral("Valor"), cab, Qt::AlignRight);
    h.text(ColRetencaoInssOrgao::vlEmpenho + 2 * w, 10, w, 4, QStringLiteral("Retido"), cab, Qt::AlignRight);
    h.line(0, 14.5, largura, 14.5);

    Group& g = addGroup(QStringLiteral("ORGAO"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 6;
    g.header.text(0, 1, 36, 4, QStringLiteral("Unidade Orçamentária:"), cab);
    g.header.field(34, 1, 12, 4, QStringLiteral("ORGAO"), {}, cab);
    g.header.field(48, 1, 150, 4, QStringLiteral("DESCR"), {}, cab);
    g.footer.name = QStringLiteral("QRBand1");
    g.footer.height = 6;
    g.footer.line(ColRetencaoInssOrgao::vlEmpenho + w, 0.5, largura, 0.5);
    Element* rotulo =
        &g.footer.text(ColRetencaoInssOrgao::documento - 40, 1, 150, 4, {}, cab).named(QStringLiteral("QRLabel12"));
    Element* pagoO = &g.footer.text(ColRetencaoInssOrgao::vlEmpenho + w, 1, w, 4, {}, cab, Qt::AlignRight)
                          .named(QStringLiteral("lbVLPagoO"));
    Element* retidoO = &g.footer.text(ColRetencaoInssOrgao::vlEmpenho + 2 * w, 1, w, 4, {}, cab, Qt::AlignRight)
                            .named(QStringLiteral("lbVLRetidoO"));
    g.footer.beforePrint = [this, rotulo, pagoO, retidoO](Band&) {
        rotulo->text = QStringLiteral("Total da Unidade Orçamentária: ") +
                       row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                       row().text(QStringLiteral("DESCR")).trimmed() + QStringLiteral("    R$:");
        pagoO->text = pagoOrgao_.format(report::kMascaraMoeda);
        retidoO->text = retidoOrgao_.format(report::kMascaraMoeda);
    };
    g.footer.afterPrint = [this](Band&) { pagoOrgao_ = retidoOrgao_ = {}; };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 13 : 4.5;
    d.field(ColRetencaoInssOrgao::controle, 0, 14, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    Element* documento = &d.text(ColRetencaoInssOrgao::doc, 0, 36, 4, {}, f).named(QStringLiteral("LB_CPFCNPJ"));
    d.field(ColRetencaoInssOrgao::credor, 0, 58, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColRetencaoInssOrgao::documento, 0, 22, 4, QStringLiteral("DOC"), {}, f)
        .named(QStringLiteral("lbDocumento"));
    d.field(ColRetencaoInssOrgao::empenho, 0, 14, 4, QStringLiteral("NEMP"), {}, f);
    d.field(ColRetencaoInssOrgao::ano, 0, 10, 4, QStringLiteral("ANOEMP"), {}, f);
    d.field(ColRetencaoInssOrgao::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    d.field(ColRetencaoInssOrgao::banco, 0, 10, 4, QStringLiteral("BANCO"), {}, f).named(QStringLiteral("LB_BANCO"));
    d.field(ColRetencaoInssOrgao::agencia, 0, 14, 4, QStringLiteral("AGENCIA"), {}, f)
        .named(QStringLiteral("LB_AGENCIA"));
    d.field(ColRetencaoInssOrgao::conta, 0, 20, 4, QStringLiteral("CONTA"), {}, f).named(QStringLiteral("LB_CONTA"));
    Element* empenho =
        &d.text(ColRetencaoInssOrgao::vlEmpenho, 0, w, 4, {}, f, Qt::AlignRight).named(QStringLiteral("VL_EMP"));
    Element* pago =
        &d.text(ColRetencaoInssOrgao::vlEmpenho + w, 0, w, 4, {}, f, Qt::AlignRight).named(QStringLiteral("VL_PAGO"));
    Element* retido = &d.text(ColRetencaoInssOrgao::vlEmpenho + 2 * w, 0, w, 4, {}, f, Qt::AlignRight)
                           .named(QStringLiteral("lbVLRetido"));
    if (historico) {
        d.text(ColRetencaoInssOrgao::doc, 4.5, 60, 4, QStringLiteral("Histórico do Lançamento:"), cab)
            .named(QStringLiteral("QRLabel26"));
        d.field(ColRetencaoInssOrgao::doc, 8.5, largura - ColRetencaoInssOrgao::doc, 4, QStringLiteral("HISTORICO"), {},
                f)
            .named(QStringLiteral("QRDBText5"));
    }
    d.beforePrint = [this, documento, empenho, pago, retido](Band&) {
        const Row& r = row();
        documento->text =
            documentoRetencaoINSS(r.text(QStringLiteral("CPFCNPJ")), r.text(QStringLiteral("TIPOCREDOR")));
        const ValoresRetencaoINSS v = valoresRetencaoINSS(r);
        empenho->text = v.empenho.format(report::kMascaraMoeda);
        pago->text = v.pago.format(report::kMascaraMoeda);
        retido->text = v.retido.format(report::kMascaraMoeda);
        pagoOrgao_ += v.pago;
        pagoTotal_ += v.pago;
        retidoOrgao_ += v.retido;
        retidoTotal_ += v.retido;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(ColRetencaoInssOrgao::vlEmpenho + w, 0.5, largura, 0.5);
    summary.text(ColRetencaoInssOrgao::documento - 40, 1, 60, 4, QStringLiteral("Total Geral R$:"), cab);
    Element* pagoT = &summary.text(ColRetencaoInssOrgao::vlEmpenho + w, 1, w, 4, {}, cab, Qt::AlignRight)
                          .named(QStringLiteral("lbVLPagoT"));
    Element* retidoT = &summary.text(ColRetencaoInssOrgao::vlEmpenho + 2 * w, 1, w, 4, {}, cab, Qt::AlignRight)
                            .named(QStringLiteral("lbVLRetidoT"));
    summary.beforePrint = [this, pagoT, retidoT](Band&) {
        pagoT->text = pagoTotal_.format(report::kMascaraMoeda);
        retidoT->text = retidoTotal_.format(report::kMascaraMoeda);
    };
    frame.addSignatureBlock(summary, 7);
}

void TQrEmi_RetencaoINSSporOrgao::reportStart()
{
    retidoOrgao_ = pagoOrgao_ = retidoTotal_ = pagoTotal_ = {};
}

void gravarPlanilhaRetencaoINSS(const QString& arquivo, const CabecalhoPlanilhaINSS& cab, const RowSource& linhas)
{
    const QString temporario = arquivo + QStringLiteral(".tmp");
    QFile::remove(temporario);
    const QByteArray nome = QFile::encodeName(temporario);
    // The library writes the file by name and keeps the mode it finds.
    lxw_workbook* wb = prepararArquivoDados(temporario) ? workbook_new(nome.constData()) : nullptr;
    if (!wb) {
        QFile::remove(temporario);
        throw std::runtime_error("workbook_new");
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* negrito = workbook_add_format(wb);
    format_set_bold(negrito);
    auto formato = [wb](const char* mascara) {
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, mascara);
        return f;
    };
    lxw_format* banco = formato("000");
    lxw_format* agencia = formato("000000");
    lxw_format* conta = formato("000000000000");
    lxw_format* moeda = formato("#,##0.00");
    bool ok = ws != nullptr;
    auto texto = [&](int linha, int coluna, const QString& t, lxw_format* f = nullptr) {
        ok = ok && worksheet_write_string(ws, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), t.toUtf8().constData(), f) ==
                       LXW_NO_ERROR;
    };
    auto valor = [&](int linha, int coluna, double v, lxw_format* f) {
        ok = ok && worksheet_write_number(ws, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), v, f) == LXW_NO_ERROR;
    };
    const QString cabecalho[] = {cab.tituloEstado, cab.nomeEntidade, cab.tituloRelatorio, cab.linhaConta, cab.natureza};
    for (int i = 0; i < 5; ++i)
        texto(i + 1, 1, cabecalho[i], negrito);
    for (int c = 0; c < 14; ++c)
        texto(7, c + 1, QString::fromUtf8(kTitulosPlanilha[c]), negrito);
    Row r;
    int linha = 8;
    for (int i = 0; i < linhas.rowCount(); ++i, ++linha) {
        r = Row(&linhas, i);
        const QString tipo = r.text(QStringLiteral("TIPOCREDOR")).trimmed();
        const QString cpfcnpj = r.text(QStringLiteral("CPFCNPJ")).trimmed().rightJustified(14, QLatin1Char('0'));
        valor(linha, 1, double(r.integer(QStringLiteral("CODIGO"))), nullptr);
        texto(linha, 2,
              r.text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                  r.text(QStringLiteral("DESCR")).trimmed());
        texto(linha, 3,
              tipo == QLatin1String("1") ? QStringLiteral("C.P.F: ") + documentoCredor(cpfcnpj, tipo) +
                                               QStringLiteral(" - ") + r.text(QStringLiteral("NOME")).trimmed()
                                         : QStringLiteral("C.N.P.J: ") + documentoCredor(cpfcnpj, tipo));
        texto(linha, 4, r.text(QStringLiteral("DOC")).trimmed());
        valor(linha, 5, double(r.integer(QStringLiteral("NEMP"))), nullptr);
        texto(linha, 6, r.text(QStringLiteral("ANOEMP")).trimmed());
        texto(linha, 7, r.text(QStringLiteral("DATAMOV")));
        // The paying account's bank, agency and number, when the account is in the chart.
        if (!r.isNull(QStringLiteral("CONTA")) || !r.isNull(QStringLiteral("BANCO"))) {
            const struct {
                const char* coluna;
                lxw_format* formato;
            } partes[] = {{"BANCO", banco}, {"AGENCIA", agencia}, {"CONTA", conta}};
            for (int k = 0; k < 3; ++k) {
                const QString t = r.text(QString::fromLatin1(partes[k].coluna)).trimmed();
                bool numerico = false;
                const double n = t.toDouble(&numerico);
                if (numerico)
                    valor(linha, 8 + k, n, partes[k].formato);
                else if (!t.isEmpty())
                    texto(linha, 8 + k, t, partes[k].formato);
            }
        }
        const ValoresRetencaoINSS v = valoresRetencaoINSS(r);
        valor(linha, 11, numero(v.empenho), moeda);
        valor(linha, 12, numero(v.pago), moeda);
        valor(linha, 13, numero(v.retido), moeda);
        texto(linha, 14, r.text(QStringLiteral("HISTORICO")).trimmed());
    }
    const bool fechou = workbook_close(wb) == LXW_NO_ERROR;
    if (!ok || !fechou) {
        QFile::remove(temporario);
        throw std::runtime_error("xlsx");
    }
    QFile::remove(arquivo);
    if (!QFile::rename(temporario, arquivo)) {
        QFile::remove(temporario);
        throw std::runtime_error("rename");
    }
}

std::function<bool(const QString&)>& abrirArquivoNoAplicativo()
{
    static std::function<bool(const QString&)> abrir = [](const QString& arquivo) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    };
    return abrir;
}

} // namespace tavrin
