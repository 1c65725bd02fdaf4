/*
 * Builds the heading and footing shared by framed reports, and three ready reports for the case of
 * no movement. The PageFrame constructor places the elements its header variant calls for and
 * keeps pointers to those whose content changes; refresh(), hooked to the start of the report,
 * fills them from dados. Titles and names may therefore be set between construction and the start,
 * while positions are fixed by the page width at construction. Signature blocks follow the same
 * scheme: each one added is remembered and filled by refresh(). The footer text is worked out by
 * an expression instead.
 */
#include "report/PageFrame.h"

#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Versao.h"

namespace tavrin::report {

// Replaces only the fields that come from the working context; the title, subtitle, account line
// and rotuloExercicio keep what the report set.
void FrameData::lerContexto()
{
    const ContextoTrabalho& c = ctx();
    arquivoLogo = c.ArquivoLogo;
    tituloEstado = c.TituloEstado;
    nomeEntidade = c.NomeEntidade;
    competenciaAtual = c.CompetenciaAtual;
    notaRodape = c.NotaRodape;
    // A context without a version falls back to the built-in constant.
    versaoSistema = c.VersaoSistema.isEmpty() ? kVersaoSistema : c.VersaoSistema;
    imprimirDataHora = c.ImprimirDataHora;
    arquivoAssinaturaGestor = c.ArquivoAssinaturaGestor;
    nomeGestor = c.NomeGestor;
    arquivoAssinaturaContador = c.ArquivoAssinaturaContador;
    nomeContador = c.NomeContador;
    crcContador = c.CrcContador;
}

QString dataCurta(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
QString horaCurta(const QTime& t)
{
    return t.toString(QStringLiteral("hh:mm"));
}

QString linhaCompetencia(const QString& competencia)
{
    const auto c = Competencia::deMMAAAA(competencia);
    // Text that does not parse as a competência is printed as it came, so the line is not lost.
    return QStringLiteral("COMPETÊNCIA: ") + (c ? c->mmBarraAaaa() : competencia);
}

QString linhaConta(const QString& codigo, const QString& descricao, const QString& conta)
{
    return QStringLiteral("Código: ") + codigo + QStringLiteral(" - Desc.: ") + descricao + QStringLiteral(" C/C: ") +
           conta;
}

QString rodapeNota(const QString& nota, bool comDataHora, const QDateTime& agora)
{
    // agora is not looked at on this path, so the caller may pass an empty QDateTime.
    if (!comDataHora)
        return nota;
    return nota + QStringLiteral(" Data de emissão: ") + dataCurta(agora.date()) +
           QStringLiteral(" e hora de emissão: ") + horaCurta(agora.time());
}

QString rodapeFiscal(const QString& versao, const QDateTime& agora)
{
    return QStringLiteral("Sistema: TAVRIN(v") + versao +
           QStringLiteral("), Unidade Responsável: Secretaria de Finanças, Data de emissão: ") +
           dataCurta(agora.date()) + QStringLiteral(" e hora de emissão: ") + horaCurta(agora.time());
}

// The page of r must already be set up, since its content width is read once here. The footer
// expression and the start hook capture this, so the frame must stay at its address for as long as
// the report can run.
PageFrame::PageFrame(Report& r, HeaderVariant header, FooterVariant footer)
    : report_(r), header_(header), footer_(footer)
{
    const double w = r.page.contentWidth();
    Band& h = r.pageHeader;
    h.name = QStringLiteral("PageHeaderBand1");
    const double tx = 23;
    logo = &h.image(0, 0, 20, 18).named(QStringLiteral("QRImage1"));
    estado = &h.text(tx, 0, w - tx - 40, 5, {}, sans(10, true)).named(QStringLiteral("QRLabel8"));
    entidade = &h.text(tx, 5, w - tx - 40, 6, {}, sans(12, true)).named(QStringLiteral("Prefeitura"));
    double height = 20;
    const bool anual = header == HeaderVariant::Anual || header == HeaderVariant::AnexoOrcamento ||
                       header == HeaderVariant::Dcasp || header == HeaderVariant::SemMovimento;
    if (anual) {
        // The annual statements: the fixed line of the accounts (A) above the
        // title, the subtitle but on the no-movement page, and the page count
        // after the page number but there.
        double y = 11.5;
        if (header == HeaderVariant::Anual) {
            prestacao = &h.text(tx, y, w - tx, 5, kLinhaPrestacaoContas, sans(10, true))
                             .named(QStringLiteral("QRLabelPrestacao"));
            y += 5;
        }
        titulo = &h.text(tx, y, w - tx, 5, {}, sans(10, true)).named(QStringLiteral("titulo"));
        y += 5.5;
        const QString padrao =
            header == HeaderVariant::SemMovimento ? QStringLiteral("Página : %1") : QStringLiteral("Página : %1/%2");
        pagina = &h.pageNumber(w - 40, 0, 40, 5, padrao, sans(8)).named(QStringLiteral("QRSysData2"));
        if (header != HeaderVariant::SemMovimento) {
            // Stops 45 mm short of the right edge, the width exercicio takes on the same line.
            segundaLinha = &h.text(tx, y, w - tx - 45, 5, {}, sans(9)).named(QStringLiteral("Comp"));
            if (header == HeaderVariant::Dcasp)
                exercicio = &h.text(w - 45, y, 45, 5, {}, sans(9, true), Qt::AlignRight)
                                 .named(QStringLiteral("QRLabelExercicio"));
            y += 5.5;
        }
        // Anual ends at y = 27.5 and gets 29 mm; AnexoOrcamento and Dcasp end at 22.5 and get 24;
        // SemMovimento ends at 17, so the 20 mm minimum holds.
        height = std::max(height, y + 1.5);
    } else if (header != HeaderVariant::Document) {
        // HeaderVariant::Document gets no title, page number or second line, which is why
        // refresh() tests the pointers before writing through them.
        titulo = &h.text(tx, 11.5, w - tx, 5, {}, sans(10, true))
                      .named(header == HeaderVariant::Fonte ? QStringLiteral("QRLabel3") : QStringLiteral("titulo"));
        pagina =
            &h.pageNumber(w - 40, 0, 40, 5, QStringLiteral("Página: %1"), sans(8)).named(QStringLiteral("QRSysData2"));
        if (header != HeaderVariant::TitleOnly) {
            QString n = header == HeaderVariant::Account ? QStringLiteral("tipoRel")
                        : header == HeaderVariant::Fonte ? QStringLiteral("Qrl_titulo")
                                                         : QStringLiteral("Comp");
            segundaLinha = &h.text(tx, 17, w - tx, 5, {}, sans(9)).named(n);
            height = 24;
        }
    }
    // The rule sits 1 mm above the lower edge computed here; a band that is already taller keeps
    // its height.
    h.line(0, height - 1, w, height - 1, 0.3);
    h.height = std::max(h.height, height);

    Band& f = r.pageFooter;
    f.name = QStringLiteral("QRBand6");
    f.height = std::max(f.height, 6.0);
    f.line(0, 0.5, w, 0.5, 0.2);
    rodape = &f.expression(
                   0, 1.5, w, 4,
                   [this] {
                       // The DCASP statements print the note alone. The clock
                       // is read only for a footer that shows it.
                       const bool dataHora = dados.imprimirDataHora && header_ != HeaderVariant::Dcasp;
                       return rodapeNota(dados.notaRodape, dataHora, dataHora ? relogio() : QDateTime());
                   },
                   sans(7), Qt::AlignHCenter)
                  .named(QStringLiteral("LbRodaPe"));

    // Filling waits for the start so that values the report sets after this constructor still
    // count.
    r.onStart([this] { refresh(); });
}

void PageFrame::refresh()
{
    // With readContext on, the context overwrites the names, logo, note and signatures the caller
    // put in dados; turn it off to print other values.
    if (dados.readContext)
        dados.lerContexto();
    // A missing picture leaves its place blank rather than stopping the report.
    logo->loadImage(dados.arquivoLogo);
    estado->text = dados.tituloEstado;
    entidade->text = dados.nomeEntidade;
    if (titulo)
        titulo->text = dados.tituloRelatorio;
    if (exercicio)
        exercicio->text = dados.rotuloExercicio;
    if (segundaLinha) {
        // Variants other than these two show the subtitle on the second line. Under Competencia
        // and Account the period or the account takes its place, so a subtitle set there does not
        // reach the heading.
        switch (header_) {
        case HeaderVariant::Competencia:
            segundaLinha->text = linhaCompetencia(dados.competenciaAtual);
            break;
        case HeaderVariant::Account:
            segundaLinha->text = dados.linhaConta;
            break;
        default:
            segundaLinha->text = dados.subtituloRelatorio;
            break;
        }
    }
    for (auto& s : signatures_) {
        s.imgGestor->loadImage(dados.arquivoAssinaturaGestor);
        s.gestor->text = dados.nomeGestor;
        s.imgContador->loadImage(dados.arquivoAssinaturaContador);
        s.contador->text = dados.nomeContador;
        s.crc->text = QStringLiteral("CRC: ") + dados.crcContador;
    }
}

void PageFrame::addSignatureBlock(Band& b, double y, bool visivel)
{
    // Nothing is drawn or remembered, and the band keeps its height.
    if (!visivel)
        return;
    const double w = report_.page.contentWidth();
    const double half = w / 2;
    const QString linha(35, QChar('_'));
    const Font f = sans(8);
    Signature s{};
    // Each picture is 60 mm wide and centred in its half: with 190 mm of content the halves are 95
    // mm, and the first picture runs from 17.5 to 77.5.
    s.imgGestor = &b.image(half / 2 - 30, y, 60, 12).named(QStringLiteral("QRImage2"));
    s.imgContador = &b.image(half + half / 2 - 30, y, 60, 12).named(QStringLiteral("QRImage3"));
    b.text(0, y + 12, half, 4, linha, f, Qt::AlignHCenter);
    b.text(half, y + 12, half, 4, linha, f, Qt::AlignHCenter);
    s.gestor = &b.text(0, y + 16.5, half, 4, {}, f, Qt::AlignHCenter).named(QStringLiteral("lbGestor"));
    b.text(0, y + 20.5, half, 4, QStringLiteral("GESTOR"), sans(8, true), Qt::AlignHCenter);
    s.contador = &b.text(half, y + 16.5, half, 4, {}, f, Qt::AlignHCenter).named(QStringLiteral("lbContador"));
    s.crc =
        &b.text(half, y + 20.5, half, 4, QStringLiteral("CRC: "), f, Qt::AlignHCenter).named(QStringLiteral("lbCRC"));
    b.text(half, y + 24.5, half, 4, QStringLiteral("CONTADOR"), sans(8, true), Qt::AlignHCenter);
    // The band only ever grows here, so contents placed lower keep their room.
    b.height = std::max(b.height, y + kSignatureHeight);
    signatures_.push_back(s);
}

// The page setup goes in through withPage() while the arguments of frame are evaluated, because
// PageFrame measures the page in its constructor; a size set later would not move the heading.
FramedReport::FramedReport(HeaderVariant header, const PageSetup& setup, FooterVariant footer)
    : frame(withPage(*this, setup), header, footer)
{}

TQr_Emi_SemMovimentacao::TQr_Emi_SemMovimentacao(const QString& tituloRelatorio, const QString& subtituloRelatorio)
    : FramedReport(HeaderVariant::Competencia)
{
    documentName = QStringLiteral("TQr_Emi_SemMovimentacao");
    frame.dados.tituloRelatorio = tituloRelatorio;
    frame.dados.subtituloRelatorio = subtituloRelatorio;
    const double w = page.contentWidth();
    title.name = QStringLiteral("QRBand3");
    title.height = 150;
    QRLabel2 = &title.text(0, 2, w, 5, QStringLiteral("SubTitulo do Relatório"), sans(9, true))
                    .named(QStringLiteral("QRLabel2"));
    QRLabel1 = &title.text(0, 100, w, 12, QStringLiteral("SEM MOVIMENTAÇÃO!"), sans(24, true), Qt::AlignHCenter)
                    .named(QStringLiteral("QRLabel1"));
    // The heading's second line shows the competência here, so the subtitle gets this label
    // instead. The sample text is cleared first, and an empty subtitle prints nothing.
    title.beforePrint = [this](Band&) {
        QRLabel2->text.clear();
        if (!frame.dados.subtituloRelatorio.isEmpty())
            QRLabel2->text = frame.dados.subtituloRelatorio;
    };
    summary.name = QStringLiteral("SummaryBand1");
    frame.addSignatureBlock(summary, 5);
}

TQr_Rel_SemMovimento::TQr_Rel_SemMovimento(const QString& tituloRelatorio) : FramedReport(HeaderVariant::SemMovimento)
{
    documentName = QStringLiteral("TQr_Rel_SemMovimento");
    frame.dados.tituloRelatorio = tituloRelatorio;
    const double w = page.contentWidth();
    detail.name = QStringLiteral("DetailBand1");
    title.name = QStringLiteral("QRBand3");
    title.height = 150;
    QRLabel1 = &title.text(0, 100, w, 12, QStringLiteral("SEM MOVIMENTO"), sans(24, true), Qt::AlignHCenter)
                    .named(QStringLiteral("QRLabel1"));
}

TQr_Emi_ContaBancariaSemMovimentacao::TQr_Emi_ContaBancariaSemMovimentacao(const QString& tituloRelatorio,
                                                                           const QString& codigo,
                                                                           const QString& descricao,
                                                                           const QString& conta,
                                                                           Currency saldoAnteriorConta)
    : FramedReport(HeaderVariant::Account)
{
    documentName = QStringLiteral("TQr_Emi_ContaBancariaSemMovimentacao");
    frame.dados.tituloRelatorio = tituloRelatorio;
    // The Account heading prints this line as it stands, and lerContexto() does not touch it.
    frame.dados.linhaConta = linhaConta(codigo, descricao, conta);
    const double w = page.contentWidth();
    title.name = QStringLiteral("QRBand3");
    title.height = 10;
    Comp = &title
                .text(0, 2, w, 5, QStringLiteral("Saldo da Conta R$: ") + saldoAnteriorConta.format(u"#,##0.00"),
                      sans(9, true), Qt::AlignRight)
                .named(QStringLiteral("Comp"));
    QRLabel1 =
        &title.text(0, 60, w, 12, QStringLiteral("SEM MOVIMENTAÇÃO NO PERÍODO!"), sans(24, true), Qt::AlignHCenter)
             .named(QStringLiteral("QRLabel1"));
    // This call also makes the band tall enough: set to 10 mm above, it grows to at least 100 plus
    // kSignatureHeight, which takes in the message at 60.
    frame.addSignatureBlock(title, 100);
}

} // namespace tavrin::report
