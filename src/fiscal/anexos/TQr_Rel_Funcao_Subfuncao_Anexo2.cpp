#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"

#include "db/Query.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/CabecalhoRREO.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kMoeda = QStringLiteral("#,##0.00");

QHash<QString, QString> registro(db::Database& banco, const QString& sql)
{
    QHash<QString, QString> r;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return r;
}

QString coluna(int i)
{
    return QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaAnexoII(db::Database& banco, const QString& cpf)
{
    return queryRows(
        banco,
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador "
                       "and TIPO < '0003' order by SIT, FUNCAO, SUBFUNCAO"),
        {{"relatorio", kRelatorioAnexoII}, {"operador", cpf}});
}

TQr_Rel_Funcao_Subfuncao_Anexo2::TQr_Rel_Funcao_Subfuncao_Anexo2(db::Database& banco, const ValoresAnexoII& totais)
    : LayoutFiscal(banco, kTituloAnexoII,
                   molduraAnexoOrcamentario(kLinhaRREOTitulo,
                                            QStringLiteral("RREO - Anexo II ( LRF, Art. 52, Inciso II, alineas \"c\")"),
                                            QStringLiteral("AII"), kNotaF1, NotaEncontrada::Acrescenta),
                   PageSetup::a4Landscape()),
      totais_(totais)
{
    documentName = QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2");
    funcoes_ = registro(banco, QStringLiteral("select CODIGO, DESCR from TBFUNCAO"));
    subfuncoes_ = registro(banco, QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO"));
    const double largura = page.contentWidth();
    constexpr double descricao = 69, col = 18.9;

    Band& h = columnHeader;
    const double y = 0;
    h.height = y + 16;
    h.frame(0, y, largura, 16);
    const Font cab = sans(5.5, true);
    h.text(1, y + 6, descricao - 2, 4, QStringLiteral("FUNÇÃO/SUBFUNÇÃO"), sans(6.5, true), Qt::AlignHCenter);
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
    d.height = 4;
    Element* regua = &d.line(0, 0, largura, 0, 0.1);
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
        descricao_.clear();
        regua->visible = false;
        if (subfuncao == kSubfuncaoIntra || subfuncao == kSubfuncaoTotal) {
            regua->visible = !primeira_;
            if (funcao == kFuncaoIntra || funcao == kFuncaoTotal)
                descricao_ = row()[QStringLiteral("DESC1")].asString();
            else if (funcoes_.contains(funcao))
                descricao_ = QStringLiteral("   ") + funcao + QStringLiteral("  ") + funcoes_.value(funcao);
        }
        primeira_ = false;
        if (subfuncao != kSubfuncaoTotal) {
            regua->visible = false;
            if (subfuncoes_.contains(subfuncao))
                descricao_ = QStringLiteral("      ") + subfuncao + QStringLiteral("  ") + subfuncoes_.value(subfuncao);
        }
        const bool total = row()[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"III";
        band.background = total ? corDestaqueRREO() : QColor(Qt::white);
        for (Element* e : textos)
            e->font.bold = total;
    };

    // The closing block; the signatures follow the note, however long it grows.
    Band& s = summary;
    s.line(0, 0, largura, 0);
    s.height = moldura.colocarNota(s, moldura.colocarLinhaSistema(s, 1));
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

void TQr_Rel_Funcao_Subfuncao_Anexo2::reportStart()
{
    primeira_ = true;
}

} // namespace tavrin
