#include "fiscal/emissao/TQr_Rel_Funcao_Subfuncao_Fonte.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/CabecalhoRREO.h"
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"

namespace tavrin {

using namespace report;

namespace {

const QString kMoeda = QStringLiteral("#,##0.00");

QHash<QString, QString> registro(db::Database& banco, const QString& sql, const db::Params& p = {})
{
    QHash<QString, QString> r;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return r;
}

QString coluna(int i)
{
    return QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// The check report prints the header alone: no report or budget line, no
// legal reference, no system line, note or signatures.
DescricaoMoldura molduraConferencia()
{
    DescricaoMoldura d;
    d.cabecalho = d.fechamento = FormaFiscal::RREO;
    return d;
}

} // namespace

TQr_Rel_Funcao_Subfuncao_Fonte::TQr_Rel_Funcao_Subfuncao_Fonte(db::Database& banco, const ValoresAnexoII& totais)
    : LayoutFiscal(banco, kTituloDespesaFuncaoSubfuncaoFonte, molduraConferencia(), PageSetup::a4Landscape()),
      totais_(totais)
{
    documentName = QStringLiteral("TQr_Rel_Funcao_Subfuncao_Fonte");
    funcoes_ = registro(banco, QStringLiteral("select CODIGO, DESCR from TBFUNCAO"));
    subfuncoes_ = registro(banco, QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO"));
    // Every version's captions, those of the version in force last (they win).
    fontes_ = registro(banco, QStringLiteral("select CODIGO, DESCR from TBFONTE order by VERSAO"));
    const QHash<QString, QString> vigentes =
        registro(banco, QStringLiteral("select CODIGO, DESCR from TBFONTE where VERSAO = :versao"),
                 {{"versao", ctx().VersaoFonte.toInt()}});
    for (auto it = vigentes.cbegin(); it != vigentes.cend(); ++it)
        fontes_.insert(it.key(), it.value());

    const double largura = page.contentWidth();
    constexpr double descricao = 69, col = 18.9;
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    const double y = 1;
    h.height = y + 16;
    h.frame(0, y, largura, 16);
    const Font cab = sans(5.5, true);
    h.text(1, y + 6, descricao - 2, 4, QStringLiteral("FUNÇÃO/SUBFUNÇÃO/FONTE"), sans(6.5, true), Qt::AlignHCenter);
    const QStringList titulos[] = {
        {QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL")},
        {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")},
        {QStringLiteral("No Bimestre")},
        {QStringLiteral("Até o Bimestre"), QStringLiteral("(b)")},
        {QStringLiteral("%"), QStringLiteral("(b/total b)")},
        {QStringLiteral("SALDO"), QStringLiteral("(c)=(a-b)")},
        {QStringLiteral("No Bimestre")},
        {QStringLiteral("Até o Bimestre"), QStringLiteral("(d)")},
        {QStringLiteral("%"), QStringLiteral("(d/total d)")},
        {QStringLiteral("SALDO"), QStringLiteral("(e)=(a-d)")},
        {QStringLiteral("INSCRITOS"), QStringLiteral("EM RESTOS"), QStringLiteral("A PAGAR NÃO"),
         QStringLiteral("PROCESSADOS"), QStringLiteral("(f)")},
    };
    for (int i = 0; i < 11; ++i) {
        const bool agrupada = i >= 2 && i <= 9;
        for (int k = 0; k < titulos[i].size(); ++k)
            h.text(descricao + i * col, (agrupada ? y + 6.5 : y + 1.5) + 2.8 * k, col, 2.8, titulos[i][k], cab,
                   Qt::AlignHCenter);
    }
    h.text(descricao + 2 * col, y + 1, 4 * col, 3, QStringLiteral("DESPESAS EMPENHADAS"), cab, Qt::AlignHCenter);
    h.text(descricao + 6 * col, y + 1, 4 * col, 3, QStringLiteral("DESPESAS LIQUIDADAS"), cab, Qt::AlignHCenter);
    h.line(descricao + 2 * col, y + 4.5, descricao + 10 * col, y + 4.5);
    for (int i = 0; i < 11; ++i)
        h.line(descricao + i * col, i >= 3 && i <= 9 && i != 6 ? y + 4.5 : y, descricao + i * col, y + 16);

    Band& d = detail;
    d.name = QStringLiteral("Detalhe");
    d.height = 4;
    Element* regua = &d.line(0, 0, largura, 0, 0.1);
    regua->name = QStringLiteral("QRShapeDelimitador");
    std::vector<Element*> textos{&d.expression(
        1, 0.4, descricao - 2, 3.4, [this] { return descricao_; }, sans(5.5))};
    auto valor = [&](int i, int campo) {
        textos.push_back(
            &d.field(descricao + i * col, 0.4, col - 0.8, 3.4, coluna(campo), kMoeda, sans(5.5), Qt::AlignRight));
    };
    auto calculada = [&](int i, std::function<QString()> f) {
        textos.push_back(
            &d.expression(descricao + i * col, 0.4, col - 0.8, 3.4, std::move(f), sans(5.5), Qt::AlignRight));
    };
    valor(0, 0);
    valor(1, 1);
    valor(2, 2);
    valor(3, 3);
    calculada(
        4, [this] { return percentualAnexo(row().currency(coluna(3)), totais_.TotalAnexoII_ColunaB)->format(kMoeda); });
    calculada(5, [this] { return (row().currency(coluna(1)) - row().currency(coluna(3))).format(kMoeda); });
    valor(6, 4);
    valor(7, 5);
    calculada(
        8, [this] { return percentualAnexo(row().currency(coluna(5)), totais_.TotalAnexoII_ColunaD)->format(kMoeda); });
    calculada(9, [this] { return (row().currency(coluna(1)) - row().currency(coluna(5))).format(kMoeda); });
    valor(10, 7);

    d.beforePrint = [this, regua, textos](Band& band) {
        const QString funcao = row()[QStringLiteral("FUNCAO")].asString().trimmed();
        const QString subfuncao = row()[QStringLiteral("SUBFUNCAO")].asString().trimmed();
        const QString fonte = row()[QStringLiteral("FONTE")].asString().trimmed();
        descricao_.clear();
        regua->visible = false;
        if (subfuncao == kSubfuncaoIntra || subfuncao == kSubfuncaoTotal) {
            // The rule stands above every função row and line III, never above the first row.
            regua->visible = !primeira_;
            if (funcao == kFuncaoIntra || funcao == kFuncaoTotal)
                descricao_ = row()[QStringLiteral("DESC1")].asString();
            else if (funcoes_.contains(funcao))
                descricao_ = QStringLiteral("   ") + funcao + QStringLiteral("  ") + funcoes_.value(funcao);
        }
        primeira_ = false;
        const bool linhaTotal = funcao == kFuncaoIntra || funcao == kFuncaoTotal;
        if (!linhaTotal && subfuncao != kSubfuncaoTotal) {
            regua->visible = false;
            descricao_.clear();
            if (subfuncoes_.contains(subfuncao))
                descricao_ = QStringLiteral("      ") + subfuncao + QStringLiteral("  ") + subfuncoes_.value(subfuncao);
        }
        // A fonte row shows its own caption, or none when the fonte is not in the registry.
        if (!linhaTotal && fonte != kSubfuncaoTotal) {
            regua->visible = false;
            descricao_ = fontes_.contains(fonte)
                             ? QStringLiteral("         ") + fonte + QStringLiteral("  ") + fontes_.value(fonte)
                             : QString();
        }
        const bool total = row()[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"III";
        band.background = total ? corDestaqueRREO() : QColor(Qt::white);
        for (Element* e : textos)
            e->font.bold = total;
    };
}

void TQr_Rel_Funcao_Subfuncao_Fonte::reportStart()
{
    LayoutFiscal::reportStart();
    primeira_ = true;
}

} // namespace tavrin
