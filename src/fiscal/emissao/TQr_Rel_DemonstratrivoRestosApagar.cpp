#include "fiscal/emissao/TQr_Rel_DemonstratrivoRestosApagar.h"

#include "fiscal/anexos/CabecalhoRREO.h"
#include "fiscal/emissao/ValoresRGF.h"

namespace tavrin {

using namespace report;

namespace {

const QString kTipoClasseI = QStringLiteral("0001");
constexpr double kAlturaCabecalho = 31, kLinhaRestos = 3.6, kLetras = 26.5;

// A printed value column: the statement's column in the edition, its total
// (or -1 for (f) and (i), which have their own) and its heading.
struct ColunaImpressa {
    int ColunasAnexoV::*campo;
    int total;
    const char* titulo;
    const char* letra; // the letter line ("" none)
    double topo;       // where the heading starts (under the group captions)
};

constexpr double kSobGrupo = 4, kSobSubgrupo = 9;
const ColunaImpressa kImpressas[] = {
    {&ColunasAnexoV::a, LayoutRestosAPagar::A, "DISPONIBILIDADE\nDE CAIXA BRUTA", "(a)", 0},
    {&ColunasAnexoV::b, LayoutRestosAPagar::B, "De Exercícios\nAnteriores", "(b)", kSobSubgrupo},
    {&ColunasAnexoV::c, LayoutRestosAPagar::C, "Do Exercício", "(c)", kSobSubgrupo},
    {&ColunasAnexoV::d, LayoutRestosAPagar::D,
     "Restos a Pagar\nEmpenhados e\nNão Liquidados\nDe Exercícios\nAnteriores", "(d)", kSobGrupo},
    {&ColunasAnexoV::e, LayoutRestosAPagar::E, "Demais\nObrigações\nFinanceiras", "(e)", kSobGrupo},
    {&ColunasAnexoV::f, -1, "INSUFICIÊNCIA\nFINANCEIRO\nVERIFICADA NO\nCONSÓRCIO\nPÚBLICO", "(f)", 0},
    {&ColunasAnexoV::g, LayoutRestosAPagar::G,
     "DISPONIBILIDADE\nDE CAIXA LÍQUIDA\n(ANTES DA\nINSCRIÇÃO EM \nRESTOS A PAGAR\nNÃO PROCESSADOS\nDO EXERCÍCIO)¹",
     "(g) = (a-(b+c+d+e)-f)", 0},
    {&ColunasAnexoV::h, LayoutRestosAPagar::H, "RESTOS A\nPAGAR\nEMPENHADOS E \nNÃO\nLIQUIDADOS\nDO EXERCÍCIO", "(h)",
     0},
    {&ColunasAnexoV::cancelado, LayoutRestosAPagar::Cancelado,
     "EMPENHOS NÃO\nLÍQUIDADOS\nCANCELADOS\n(NÃO INSCRITOS\nPOR\nINSUFICIÊNCIA\nFINANCEIRA)", "", 0},
    {&ColunasAnexoV::i, -1,
     "DISPONIBILIDADE\nDE CAIXA LÍQUIDA\n(APÓS A\nINSCRIÇÃO EM \nRESTOS A PAGAR\nNÃO PROCESSADOS\nDO EXERCÍCIO)",
     "(i) = (g-h)", 0},
};
constexpr int kIndiceF = 5, kIndiceH = 7;

QString campo(int coluna)
{
    return QStringLiteral("VALOR%1").arg(coluna + 1, 2, 10, QLatin1Char('0'));
}

int classeDoTipo(const QString& tipo)
{
    return tipo.trimmed() == kTipoClasseI ? 0 : 1;
}

} // namespace

const EdicaoLayoutAnexoV& edicaoLayoutAnexoV2018()
{
    static const EdicaoLayoutAnexoV e{QStringLiteral("TQr_Rel_DemonstratrivoRestosApagar"),
                                      edicaoAnexoV2018().colunas,
                                      QStringLiteral("TOTAL DOS RECURSOS VINCULADOS (I)"),
                                      QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (II)"),
                                      false,
                                      false};
    return e;
}

const EdicaoLayoutAnexoV& edicaoLayoutAnexoV2019()
{
    static const EdicaoLayoutAnexoV e{QStringLiteral("TQr_Rel_DemonstratrivoRestosApagar_9ED"),
                                      edicaoAnexoVExecutivo().colunas,
                                      QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (I)"),
                                      QStringLiteral("TOTAL DOS RECURSOS VINCULADOS (II)"),
                                      true,
                                      true};
    return e;
}

LayoutRestosAPagar::LayoutRestosAPagar(db::Database& banco, const EdicaoLayoutAnexoV& edicao)
    : LayoutFiscal(banco, QStringLiteral("DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA E DOS RESTOS A PAGAR"),
                   molduraRGF(QStringLiteral("RGF - Anexo V - (LRF, Art. 55, Inciso III, alínea \"a\" )"),
                              QStringLiteral("AV"), kNotaF11),
                   PageSetup::a4Landscape()),
      edicao_(edicao)
{
    documentName = edicao.classe;
    colunasValor_ = edicao.colunaI ? 10 : 9;
    larguraValor_ = 19.5;
    larguraDescricao_ = page.contentWidth() - colunasValor_ * larguraValor_;
    montarCabecalho();

    // The rows, the class totals as the rows go by.
    detail.name = QStringLiteral("DetailBand1");
    detail.height = kLinhaRestos;
    detail.field(1, 0.4, larguraDescricao_ - 2, kLinhaRestos, QStringLiteral("DESC1"), {}, sans(5.5));
    for (int k = 0; k < colunasValor_; ++k) {
        const int coluna = edicao.colunas.*kImpressas[k].campo;
        detail.field(larguraDescricao_ + k * larguraValor_, 0.4, larguraValor_ - 0.8, kLinhaRestos, campo(coluna),
                     report::kMascaraMoeda, sans(5.5), Qt::AlignRight);
    }
    detail.line(0, kLinhaRestos, page.contentWidth(), kLinhaRestos, 0.1);
    detail.beforePrint = [this](Band&) {
        auto& t = totais_[std::size_t(classeDoTipo(row()[QStringLiteral("TIPO")].asString()))];
        const ColunasAnexoV& c = edicao_.colunas;
        const int colunas[NTotais] = {c.a, c.b, c.c, c.d, c.e, c.g, c.h, c.cancelado};
        for (int k = 0; k < NTotais; ++k)
            t[std::size_t(k)] += row().currency(campo(colunas[k]));
        const bool daClasseI = classeDoTipo(row()[QStringLiteral("TIPO")].asString()) == 0;
        if (daClasseI == edicao_.fDaClasseI)
            f_ += row().currency(campo(c.f));
    };

    // The class footer: (f) as far as it has gone, (i) from the class's (g) and (h).
    Group& tipo = addGroup(QStringLiteral("TIPO"));
    tipo.header.height = 0;
    tipo.header.name = QStringLiteral("QRGroup1");
    Band& rodape = tipo.footer;
    rodape.name = QStringLiteral("QRBand2");
    rodape.height = kLinhaRestos + 0.4;
    rodape.background = corDestaqueRREO();
    classe_ = montarLinhaTotal(rodape, QStringLiteral("lbTotalClasse"));
    rodape.beforePrint = [this](Band&) {
        const int k = classeDoTipo(row()[QStringLiteral("TIPO")].asString());
        const auto& t = totais_[std::size_t(k)];
        classe_.legenda->text = k == 0 ? edicao_.totalClasseI : edicao_.totalClasseII;
        preencherTotal(classe_, t, f_, t[G] - t[H]);
    };

    // The overall total, the values for the simplified RGF, then the frame.
    Band& s = summary;
    geral_ = montarLinhaTotal(s, QStringLiteral("lbTotalGeral"));
    geral_.legenda->text = QStringLiteral("TOTAL (III) = (I + II)");
    double y = moldura.colocarLinhaSistema(s, kLinhaRestos + 2);
    s.height = moldura.colocarNota(s, y + 1);
    s.beforePrint = [this](Band&) {
        std::array<Currency, NTotais> soma{};
        for (int k = 0; k < NTotais; ++k)
            soma[std::size_t(k)] = totais_[0][std::size_t(k)] + totais_[1][std::size_t(k)];
        const Currency i = (totais_[0][G] - totais_[0][H]) + (totais_[1][G] - totais_[1][H]);
        preencherTotal(geral_, soma, f_, i);
        ValoresRGF& v = valoresRGF();
        v.DisponibilidadeCaixaRGF = edicao_.colunaI ? i : soma[G];
        v.RestosPagarNaoProcessadosRGF = soma[H];
    };
    Band& assinaturas = s.child();
    assinaturas.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(assinaturas, 4);
}

void LayoutRestosAPagar::montarCabecalho()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    const double w = page.contentWidth();
    const Font cab = sans(4.8, true);
    h.height = kAlturaCabecalho + 0.5;
    h.frame(0, 0, w, kAlturaCabecalho);
    h.text(1, 12, larguraDescricao_ - 2, 4, QStringLiteral("IDENTIFICAÇÃO DOS RECURSOS"), sans(6, true),
           Qt::AlignHCenter);
    const auto x = [this](int k) { return larguraDescricao_ + k * larguraValor_; };
    // "OBRIGAÇÕES FINANCEIRAS" over (b) .. (e), the unpaid liquidated over (b) and (c).
    h.text(x(1), 0.5, 4 * larguraValor_, 3.5, QStringLiteral("OBRIGAÇÕES FINANCEIRAS"), cab, Qt::AlignHCenter);
    h.line(x(1), kSobGrupo, x(5), kSobGrupo);
    h.text(x(1) + 0.3, kSobGrupo + 0.3, 2 * larguraValor_ - 0.6, 4.5,
           QStringLiteral("Restos a Pagar Liquidados e\nNão Pagos"), cab, Qt::AlignHCenter)
        .wrapped();
    h.line(x(1), kSobSubgrupo, x(3), kSobSubgrupo);
    for (int k = 0; k < colunasValor_; ++k) {
        const ColunaImpressa& c = kImpressas[k];
        const double topo = c.topo;
        const double xa = x(k);
        // Inside the group captions a column's left border starts under them.
        const double inicio = k == 2 ? kSobSubgrupo : (k == 3 || k == 4) ? kSobGrupo : 0;
        h.line(xa, inicio, xa, kAlturaCabecalho);
        h.text(xa + 0.3, topo + 0.5, larguraValor_ - 0.6, kLetras - topo - 0.5, QString::fromUtf8(c.titulo), cab,
               Qt::AlignHCenter)
            .wrapped();
        const bool letra = k != kIndiceH || edicao_.colunaI;
        if (letra && *c.letra)
            h.text(xa, kLetras, larguraValor_, 3.5, QString::fromUtf8(c.letra), sans(4.5, true), Qt::AlignHCenter)
                .wrapped();
    }
}

LayoutRestosAPagar::LinhaTotal LayoutRestosAPagar::montarLinhaTotal(Band& b, const QString& nome)
{
    LinhaTotal t;
    const Font f = sans(5.5, true);
    t.legenda = &b.text(1, 0.4, larguraDescricao_ - 2, kLinhaRestos, {}, f).named(nome);
    for (int k = 0; k < colunasValor_; ++k)
        t.valores.push_back(&b.text(larguraDescricao_ + k * larguraValor_, 0.4, larguraValor_ - 0.8, kLinhaRestos, {},
                                    f, Qt::AlignRight)
                                 .named(nome + QString::number(k + 1)));
    b.frame(0, 0, page.contentWidth(), kLinhaRestos + 0.2, 0.1);
    return t;
}

void LayoutRestosAPagar::preencherTotal(LinhaTotal& t, const std::array<Currency, NTotais>& v, Currency f, Currency i)
{
    for (int k = 0; k < colunasValor_; ++k) {
        const ColunaImpressa& c = kImpressas[k];
        const Currency valor = k == kIndiceF ? f : c.total < 0 ? i : v[std::size_t(c.total)];
        t.valores[std::size_t(k)]->text = valor.format(report::kMascaraMoeda);
    }
}

void LayoutRestosAPagar::reportStart()
{
    totais_ = {};
    f_ = Currency();
}

TQr_Rel_DemonstratrivoRestosApagar::TQr_Rel_DemonstratrivoRestosApagar(db::Database& banco)
    : LayoutRestosAPagar(banco, edicaoLayoutAnexoV2018())
{}

TQr_Rel_DemonstratrivoRestosApagar_9ED::TQr_Rel_DemonstratrivoRestosApagar_9ED(db::Database& banco)
    : LayoutRestosAPagar(banco, edicaoLayoutAnexoV2019())
{}

} // namespace tavrin
