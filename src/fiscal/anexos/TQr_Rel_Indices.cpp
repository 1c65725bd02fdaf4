#include "fiscal/anexos/TQr_Rel_Indices.h"

#include "fiscal/anexos/CabecalhoRREO.h"

#include <map>

namespace tavrin {

using namespace report;

namespace {

QString textoIndice(const RowSource& r, int linha, const char* coluna)
{
    return r.value(linha, r.columnIndex(QString::fromLatin1(coluna))).asString().trimmed();
}

Currency valorIndice(const RowSource& r, int linha, const char* coluna)
{
    return r.value(linha, r.columnIndex(QString::fromLatin1(coluna))).asCurrency();
}

// The rows of another source picked by index, in the order given.
class LinhasEscolhidas : public RowSource {
public:
    LinhasEscolhidas(std::shared_ptr<const RowSource> fonte, std::vector<int> linhas)
        : fonte_(std::move(fonte)), linhas_(std::move(linhas))
    {}
    int rowCount() const override { return int(linhas_.size()); }
    int columnIndex(const QString& name) const override { return fonte_->columnIndex(name); }
    db::Value value(int row, int column) const override
    {
        if (row < 0 || row >= rowCount())
            return {};
        return fonte_->value(linhas_[std::size_t(row)], column);
    }

private:
    std::shared_ptr<const RowSource> fonte_;
    std::vector<int> linhas_;
};

// The frame of the two index statements: RREO header without the report,
// budget and legal reference lines; the system line alone closes them.
DescricaoMoldura molduraIndice()
{
    DescricaoMoldura d;
    d.cabecalho = d.fechamento = FormaFiscal::RREO;
    return d;
}

// "R$ 1,00" at the right, under the header's rule.
void unidadeMonetaria(LayoutFiscal& r)
{
    const double y = r.moldura.baseCabecalho();
    r.pageHeader.text(r.page.contentWidth() - 30, y, 30, 3.5, QStringLiteral("R$ 1,00"), sans(7, true), Qt::AlignRight);
    r.pageHeader.height = y + 4;
}

// "DESPESA EMPENHA   R$ 1.234,56" and, under it, "25,00%".
void resumoNaBanda(Band& s, double largura, double y, const QString& titulo, const QStringList& rotulos,
                   const std::function<const ResumoIndice&()>& resumo)
{
    s.frame(0, y, largura, 22);
    s.text(0, y + 1, largura, 4, titulo, sans(8, true), Qt::AlignHCenter);
    s.line(0, y + 5.5, largura, y + 5.5);
    const double coluna = largura / 3;
    for (int i = 0; i < 3; ++i) {
        const double x = coluna * i;
        s.expression(
            x + 1, y + 8, coluna - 2, 4,
            [rotulo = rotulos[i], resumo, i] {
                return rotulo + resumo().valores[std::size_t(i)].format(report::kMascaraMoeda);
            },
            sans(7, true), Qt::AlignHCenter);
        s.expression(
            x + 1, y + 14, coluna - 2, 4,
            [resumo, i] { return resumo().percentuais[std::size_t(i)].format(report::kMascaraMoeda) + u'%'; },
            sans(9, true), Qt::AlignHCenter);
    }
}

// ---- MDE ------------------------------------------------------------------

// The captions and field of one value column of a group.
struct ColunaIndice {
    QStringList titulo; // two lines
    const char* campo;  // nullptr: the column prints nothing
};

struct GrupoMDE {
    QString bloco;
    std::array<ColunaIndice, 4> colunas;
    bool regrasColunas; // the rules before columns 1 to 3
};

const std::map<QString, GrupoMDE>& gruposMDE()
{
    static const std::map<QString, GrupoMDE> g{
        {QStringLiteral("0001"),
         {QStringLiteral("RECEITA RESULTANTE DE IMPOSTOS(caput do Art. 212 da Constituição)"),
          {{{{QStringLiteral("PREVISÃO"), QStringLiteral("INICIAL")}, "VALOR02"},
            {{QStringLiteral("PREVISÂO"), QStringLiteral("ATUALIZADA")}, "VALOR04"},
            {{QStringLiteral("RECEITAS RELIZADAS"), QStringLiteral("ATÉ O BIMESTRE")}, "VALOR06"},
            {{QStringLiteral("( % )"), QString()}, "VALOR07"}}},
          true}},
        {QStringLiteral("0008"),
         {QStringLiteral("DESPESAS COM AÇÕES TÍPICAS DO MDE"),
          {{{{QStringLiteral("DESPESAS"), QStringLiteral("EMPENHADAS")}, "VALOR03"},
            {{QStringLiteral("DESPESAS"), QStringLiteral("LIQUIDADAS")}, "VALOR05"},
            {{QStringLiteral("DESPESAS"), QStringLiteral("PAGAS")}, "VALOR10"},
            {{QStringLiteral("INSCRIÇÕES RP"), QStringLiteral("NÃO PROCESSADOS")}, "VALOR07"}}},
          true}},
        {QStringLiteral("0009"),
         {QStringLiteral("DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL"),
          {{{{QString(), QString()}, nullptr},
            {{QString(), QString()}, nullptr},
            {{QString(), QString()}, nullptr},
            {{QStringLiteral("V A L O R"), QString()}, "VALOR07"}}},
          false}},
    };
    return g;
}

// ---- Health ---------------------------------------------------------------

struct GrupoSaude {
    QString titulo;
    std::array<ColunaIndice, 6> colunas;     // a to f; three caption lines each
    QString faixaCD, faixaEF;                // captions over c-d and e-f
    bool cdJuntas = false, efJuntas = false; // c-d (e-f) one column under the caption of c (e)
    bool fino = false;                       // the header shrinks to a thin line
};

const std::map<QString, GrupoSaude>& gruposSaude()
{
    const auto despesa = [](const QString& titulo, const QString& terceiraB, const QString& terceiraC,
                            const QString& terceiraD) {
        GrupoSaude g;
        g.titulo = titulo;
        g.colunas = {{{{QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL")}, "VALOR01"},
                      {{QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), terceiraB}, "VALOR02"},
                      {{QStringLiteral("Até o"), QStringLiteral("Bimestre"), terceiraC}, "VALOR03"},
                      {{QStringLiteral("%"), terceiraD}, "VALOR04"},
                      {{QStringLiteral("LIQUIDADAS"), QStringLiteral("Até o"), QStringLiteral("Bimestre")}, "VALOR05"},
                      {{QStringLiteral("PAGAS"), QStringLiteral("Até o "), QStringLiteral("Bimestre")}, "VALOR10"}}};
        g.faixaCD = QStringLiteral("DESPESAS EMPENHADAS");
        g.faixaEF = QStringLiteral("DEPESAS");
        return g;
    };
    static const std::map<QString, GrupoSaude> g = [&] {
        std::map<QString, GrupoSaude> m;
        GrupoSaude receita;
        receita.titulo = QStringLiteral("RECEITAS PARA APURAÇÃO DA APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE");
        receita.colunas = {
            {{{QStringLiteral("PREVISÃO"), QStringLiteral("INICIAL")}, "VALOR01"},
             {{QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")}, "VALOR02"},
             {{QStringLiteral("Até o Bimestre"), QStringLiteral("(b)")}, "VALOR03"},
             {{}, nullptr},
             {{QStringLiteral("%"), QStringLiteral("(b/a)*100")}, "VALOR04"},
             {{}, nullptr}}};
        receita.faixaCD = QStringLiteral("RECEITAS REALIZADAS");
        receita.cdJuntas = receita.efJuntas = true;
        m[QStringLiteral("0001")] = receita;
        m[QStringLiteral("0003")] = despesa(QStringLiteral("DESPESAS COM SAÚDE (Por Grupo de Natureza da Despesa)"),
                                            QStringLiteral("(e)"), QStringLiteral("(f)"), QStringLiteral("(f/e)*100"));
        m[QStringLiteral("0004")] =
            despesa(QStringLiteral("DESPESAS COM SAÚDE NÃO COMPUTADAS PARA FINS DE APURAÇÃO DO PERCENTUAL MÍNIMO"),
                    QString(), QStringLiteral("(h)"), QStringLiteral("(h/IVf)*100"));
        GrupoSaude percentual;
        percentual.fino = true;
        percentual.colunas = {
            {{{}, nullptr}, {{}, nullptr}, {{}, "VALOR01"}, {{}, nullptr}, {{}, "VALOR05"}, {{}, "VALOR10"}}};
        m[QStringLiteral("0005")] = percentual;
        return m;
    }();
    return g;
}

// The group of a TIPO; a TIPO outside the table keeps the group before it.
template <class G>
const G* grupoDe(const std::map<QString, G>& tabela, const QString& tipo, const G* anterior)
{
    const auto it = tabela.find(tipo);
    return it == tabela.end() ? anterior : &it->second;
}

} // namespace

const NumeracaoIndiceMDE& numeracaoIndiceMDE(const RowSource& linhas)
{
    // 2018: "37" the total for the limit (committed and paid moved to VALOR09
    // and VALOR10), "38" the percentage; from 2019 the total "36" keeps its
    // committed and paid bases in VALOR01 and VALOR02 and "38" belongs to
    // group "0010".
    static const NumeracaoIndiceMDE n2018{
        "37", {"VALOR09", "VALOR07", "VALOR10"}, "38", {"VALOR09", "VALOR07", "VALOR10"}};
    static const NumeracaoIndiceMDE n2019{
        "36", {"VALOR01", "VALOR07", "VALOR02"}, "37", {"VALOR09", "VALOR07", "VALOR10"}};
    for (int i = 0; i < linhas.rowCount(); ++i)
        if (textoIndice(linhas, i, "TIPO") == u"0009" && textoIndice(linhas, i, "REFERENCIA1") == u"38")
            return n2018;
    return n2019;
}

ResumoIndice resumoIndiceMDE(const RowSource& linhas)
{
    const NumeracaoIndiceMDE& n = numeracaoIndiceMDE(linhas);
    ResumoIndice r;
    for (int i = 0; i < linhas.rowCount(); ++i) {
        if (textoIndice(linhas, i, "TIPO") != u"0009")
            continue;
        const QString ref = textoIndice(linhas, i, "REFERENCIA1");
        for (std::size_t k = 0; k < 3; ++k) {
            if (ref == QLatin1String(n.total))
                r.valores[k] = valorIndice(linhas, i, n.camposTotal[k]);
            if (ref == QLatin1String(n.percentual))
                r.percentuais[k] = valorIndice(linhas, i, n.camposPercentual[k]);
        }
    }
    return r;
}

SelecaoIndiceSaude selecaoIndiceSaude(const RowSource& linhas)
{
    // The statement walks the rows as a cursor: after the first and the
    // second printed line of "0003" it passes over three rows, after the
    // twelfth printed line of "0004" over one; the count of printed lines
    // starts again with each group.
    SelecaoIndiceSaude s;
    QString grupo;
    int contador = 0, pular = 0;
    bool percentualSeguinte = false;
    for (int i = 0; i < linhas.rowCount(); ++i) {
        if (pular > 0) {
            --pular;
            if (percentualSeguinte) {
                s.resumo.percentuais = {valorIndice(linhas, i, "VALOR01"), valorIndice(linhas, i, "VALOR05"),
                                        valorIndice(linhas, i, "VALOR10")};
                percentualSeguinte = false;
            }
            continue;
        }
        const QString tipo = textoIndice(linhas, i, "TIPO");
        if (tipo != grupo) {
            grupo = tipo;
            contador = 0;
        }
        s.impressas.push_back(i);
        ++contador;
        if (tipo == u"0003" && (contador == 1 || contador == 2))
            pular = 3;
        if (tipo == u"0004" && contador == 12) {
            s.resumo.valores = {valorIndice(linhas, i, "VALOR03"), valorIndice(linhas, i, "VALOR05"),
                                valorIndice(linhas, i, "VALOR10")};
            pular = 1;
            percentualSeguinte = true;
        }
    }
    return s;
}

TQr_Rel_Indices_MDE::TQr_Rel_Indices_MDE(db::Database& banco, std::shared_ptr<const RowSource> linhas)
    : LayoutFiscal(banco, kTituloIndicesMDE, molduraIndice(), PageSetup::a4Portrait())
{
    documentName = QStringLiteral("TQr_Rel_Indices_MDE");
    setRows(std::move(linhas));
    const double largura = page.contentWidth();
    constexpr double larguraValor = 25;
    const double descricao = largura - 4 * larguraValor;
    const auto x = [&](int i) { return descricao + larguraValor * i; };
    unidadeMonetaria(*this);

    auto atual = std::make_shared<const GrupoMDE*>(nullptr);
    Group& g = addGroup(QStringLiteral("TIPO"));
    Band& h = g.header;
    h.height = 11;
    h.frame(0, 0, largura, 11);
    Element* bloco = &h.text(1, 3.5, descricao - 2, 4, {}, sans(6.5, true)).named(QStringLiteral("QRLabelBloco"));
    std::array<Element*, 4> regrasH{}, regrasD{};
    std::array<std::array<Element*, 2>, 4> titulos{};
    for (int i = 0; i < 4; ++i) {
        regrasH[std::size_t(i)] = &h.line(x(i), 0, x(i), 11);
        for (int k = 0; k < 2; ++k)
            titulos[std::size_t(i)][std::size_t(k)] =
                &h.text(x(i), 2 + 3.5 * k, larguraValor, 3.5, {}, sans(5.5, true), Qt::AlignHCenter);
    }
    h.beforePrint = [this, atual, bloco, regrasH, titulos](Band&) {
        *atual = grupoDe(gruposMDE(), row()[QStringLiteral("TIPO")].asString().trimmed(), *atual);
        // Every group starts from the rules of all four columns.
        for (Element* r : regrasH)
            r->visible = true;
        const GrupoMDE* gr = *atual;
        if (!gr)
            return;
        bloco->text = gr->bloco;
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t k = 0; k < 2; ++k)
                titulos[i][k]->text = gr->colunas[i].titulo.value(int(k));
            if (i < 3)
                regrasH[i]->visible = gr->regrasColunas;
        }
    };

    Band& d = detail;
    d.height = 4;
    d.field(1, 0.3, descricao - 2, 3.5, QStringLiteral("DESC1"), {}, sans(5.5));
    for (int i = 0; i < 4; ++i) {
        regrasD[std::size_t(i)] = &d.line(x(i), 0, x(i), 4);
        d.expression(
            x(i), 0.3, larguraValor - 1, 3.5,
            [this, atual, i]() -> QString {
                const GrupoMDE* gr = *atual;
                if (!gr || !gr->colunas[std::size_t(i)].campo)
                    return {};
                return formatValue(row()[QString::fromLatin1(gr->colunas[std::size_t(i)].campo)],
                                   report::kMascaraMoeda);
            },
            sans(5.5), Qt::AlignRight);
    }
    d.beforePrint = [atual, regrasD](Band&) {
        const bool regras = !*atual || (*atual)->regrasColunas;
        for (std::size_t i = 0; i < 3; ++i)
            regrasD[i]->visible = regras;
    };

    Band& s = summary;
    s.name = QStringLiteral("QRBand1");
    s.line(0, 0, largura, 0);
    resumoNaBanda(
        s, largura, 3,
        QStringLiteral("MÍNIMO DE 25% DAS RECEITAS RESULTANTES DE IMPOSTOS EM MDE (Despesa/Total Receita*100)"),
        {QStringLiteral("DESPESA EMPENHA ((23+24)-37)   R$ "), QStringLiteral("DESPESA LIQUIDADA ((23+24)-37)   R$ "),
         QStringLiteral("DESPESA PAGA ((23+24)-37)   R$ ")},
        [this]() -> const ResumoIndice& { return resumo_; });
    s.height = moldura.colocarLinhaSistema(s, 27);
}

void TQr_Rel_Indices_MDE::reportStart()
{
    resumo_ = rows() ? resumoIndiceMDE(*rows()) : ResumoIndice{};
}

TQr_Rel_Indices_Saude::TQr_Rel_Indices_Saude(db::Database& banco, std::shared_ptr<const RowSource> linhas)
    : LayoutFiscal(banco, kTituloIndicesSaude, molduraIndice(), PageSetup::a4Portrait())
{
    documentName = QStringLiteral("TQr_Rel_Indices_Saude");
    if (linhas) {
        selecao_ = selecaoIndiceSaude(*linhas);
        setRows(std::make_shared<LinhasEscolhidas>(linhas, selecao_.impressas));
    }
    const double largura = page.contentWidth();
    constexpr double larguraValor = 21;
    const double descricao = largura - 6 * larguraValor;
    const auto x = [&](int i) { return descricao + larguraValor * i; };
    unidadeMonetaria(*this);

    auto atual = std::make_shared<const GrupoSaude*>(nullptr);
    Group& g = addGroup(QStringLiteral("TIPO"));
    Band& h = g.header;
    constexpr double alturaCabecalho = 16;
    h.height = alturaCabecalho;
    // Everything the header draws, so that each group starts from the full header.
    auto elementos = std::make_shared<std::vector<Element*>>();
    const auto guardar = [&](Element& e) -> Element& {
        elementos->push_back(&e);
        return e;
    };
    guardar(h.frame(0, 0, largura, alturaCabecalho));
    Element* titulo = &guardar(h.text(1, 5, descricao - 2, 6, {}, sans(6, true))).wrapped();
    Element* faixaCD = &guardar(h.text(x(2), 0.5, 2 * larguraValor, 3, {}, sans(5.5, true), Qt::AlignHCenter));
    Element* faixaEF = &guardar(h.text(x(4), 0.5, 2 * larguraValor, 3, {}, sans(5.5, true), Qt::AlignHCenter));
    guardar(h.line(x(2), 4, x(6), 4));
    std::array<Element*, 6> regras{};
    std::array<std::array<Element*, 3>, 6> legendas{};
    for (int i = 0; i < 6; ++i) {
        regras[std::size_t(i)] = &guardar(h.line(x(i), i == 3 || i == 5 ? 4 : 0, x(i), alturaCabecalho));
        for (int k = 0; k < 3; ++k)
            legendas[std::size_t(i)][std::size_t(k)] =
                &guardar(h.text(x(i), 4.5 + 3.5 * k, larguraValor, 3.5, {}, sans(5.5, true), Qt::AlignHCenter));
    }
    Element* fina = &h.line(0, 0.5, largura, 0.5);
    // The value fields of the detail: a column joined with the next one prints across both.
    auto campos = std::make_shared<std::array<Element*, 6>>();
    h.beforePrint = [this, atual, elementos, titulo, faixaCD, faixaEF, regras, legendas, fina, campos](Band& b) {
        *atual = grupoDe(gruposSaude(), row()[QStringLiteral("TIPO")].asString().trimmed(), *atual);
        for (Element* e : *elementos)
            e->visible = true;
        fina->visible = false;
        b.height = alturaCabecalho;
        for (Element* c : *campos)
            c->rect.setWidth(larguraValor - 1);
        const GrupoSaude* gr = *atual;
        if (!gr)
            return;
        if (gr->fino) {
            for (Element* e : *elementos)
                e->visible = false;
            fina->visible = true;
            b.height = 1;
            return;
        }
        titulo->text = gr->titulo;
        faixaCD->text = gr->faixaCD;
        faixaEF->text = gr->faixaEF;
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t k = 0; k < 3; ++k) {
                Element* l = legendas[i][k];
                l->text = gr->colunas[i].titulo.value(int(k));
                const bool junta = (i == 2 && gr->cdJuntas) || (i == 4 && gr->efJuntas);
                l->rect.setWidth(junta ? 2 * larguraValor : larguraValor);
                if (k == 0)
                    (*campos)[i]->rect.setWidth((junta ? 2 * larguraValor : larguraValor) - 1);
            }
        regras[3]->visible = !gr->cdJuntas;
        regras[5]->visible = !gr->efJuntas;
    };

    Band& d = detail;
    d.height = 4;
    // The totals' long labels end in the formula the summary refers to: they
    // wrap rather than lose it.
    d.field(1, 0.3, descricao - 2, 3.5, QStringLiteral("DESC1"), {}, sans(5.5)).wrapped();
    for (int i = 0; i < 6; ++i)
        (*campos)[std::size_t(i)] = &d.expression(
            x(i), 0.3, larguraValor - 1, 3.5,
            [this, atual, i]() -> QString {
                const GrupoSaude* gr = *atual;
                if (!gr || !gr->colunas[std::size_t(i)].campo)
                    return {};
                return formatValue(row()[QString::fromLatin1(gr->colunas[std::size_t(i)].campo)],
                                   report::kMascaraMoeda);
            },
            sans(5.5), Qt::AlignRight);

    Band& s = summary;
    s.name = QStringLiteral("QRBand1");
    s.line(0, 0, largura, 0);
    resumoNaBanda(s, largura, 3, QStringLiteral("PERCENTUAL DE APLICAÇÃO NA SAÚDE (VI / IIIb * 100)"),
                  {QStringLiteral("DESPESA EMPENHA   R$ "), QStringLiteral("DESPESA LIQUIDADA   R$ "),
                   QStringLiteral("DESPESA PAGA   R$ ")},
                  [this]() -> const ResumoIndice& { return selecao_.resumo; });
    s.height = this->moldura.colocarLinhaSistema(s, 27);
}

} // namespace tavrin
