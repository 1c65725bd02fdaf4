#include "treasury/TQrEmi_ConferenciaLancamentoCaixa.h"

#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlLinhas = QStringLiteral(R"(
select c.CODIGO, c.DATAMOV, c.CODCONTA, c.CHAVE, c.OE, c.TPLANCAMENTO, c.VALOR,
       d.CONTABIL_PCASP PCASP_DEB, d.DESCRICAO DESC_DEB, k.CONTABIL_PCASP PCASP_CRED, k.DESCRICAO DESC_CRED,
       (select first 1 o.DESCR from TBORGAO o where o.GRUPO_CONT = c.TPLANCAMENTO and o.AUTARQUIA = 'S'
         order by o.CODIGO) DESCR_GRUPO
  from TBCAIXA c
  left join TBPCONTAS d on d.CODIGO = c.CODCONTA
  left join TBPCONTAS k on k.CODIGO = c.CHAVE
 where %1
 order by c.TPLANCAMENTO, c.DATAMOV, c.CODIGO)");

struct ColConferenciaCaixa {
    static constexpr double lancamento = 0, data = 16, conversor = 34, contabil = 48, descricao = 68, tp = 128,
                            debito = 136, credito = 163;
};

} // namespace

std::shared_ptr<MemoryRowSource> consultaConferenciaLancamentos(db::Database& banco, bool abertura)
{
    db::Query q(banco);
    q.setSql(kSqlLinhas.arg(abertura ? QStringLiteral("c.RD = 0 and c.OE = 0") : QStringLiteral("c.RD = 4")));
    q.open();
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto r = std::make_shared<MemoryRowSource>(colunas);
    for (const auto& l : q.rows())
        r->addRow(l);
    return r;
}

TQrEmi_ConferenciaLancamentoCaixa::TQrEmi_ConferenciaLancamentoCaixa(const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_ConferenciaLancamentoCaixa");
    frame.dados.tituloRelatorio = QStringLiteral("Conferência dos Lançamentos do Caixa");
    frame.dados.subtituloRelatorio = subtitulo;
    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.height = 6;
    columnHeader.text(ColConferenciaCaixa::lancamento, 0.5, 16, 4, QStringLiteral("Lançamento"), cab);
    columnHeader.text(ColConferenciaCaixa::data, 0.5, 18, 4, QStringLiteral("Data"), cab);
    columnHeader.text(ColConferenciaCaixa::conversor, 0.5, 14, 4, QStringLiteral("Conversor"), cab);
    columnHeader.text(ColConferenciaCaixa::contabil, 0.5, 20, 4, QStringLiteral("Cod. Contábil"), cab);
    columnHeader.text(ColConferenciaCaixa::descricao, 0.5, 58, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(ColConferenciaCaixa::tp, 0.5, 8, 4, QStringLiteral("TP"), cab);
    columnHeader.text(ColConferenciaCaixa::debito, 0.5, 26, 4, QStringLiteral("Débito   R$"), cab, Qt::AlignRight);
    columnHeader.text(ColConferenciaCaixa::credito, 0.5, w - ColConferenciaCaixa::credito, 4,
                      QStringLiteral("Crédito   R$"), cab, Qt::AlignRight);
    columnHeader.line(0, 5.5, w, 5.5);

    Group& grupo = addGroup(QStringLiteral("TPLANCAMENTO"));
    grupo.header.height = 6;
    grupo.header.expression(
        0, 1, w, 4,
        [this] { return QStringLiteral("Grupo do Lançamento:") + row().text(QStringLiteral("DESCR_GRUPO")).trimmed(); },
        sans(8, true));
    grupo.header.afterPrint = [this](Band&) { grupoDebito_ = grupoCredito_ = {}; };
    grupo.footer.height = 6;
    grupo.footer.text(ColConferenciaCaixa::descricao, 1, 60, 4, QStringLiteral("Total do Grupo R$"), sans(8, true));
    grupo.footer.expression(
        ColConferenciaCaixa::debito, 1, 26, 4, [this] { return grupoDebito_.format(); }, sans(8, true), Qt::AlignRight);
    grupo.footer.expression(
        ColConferenciaCaixa::credito, 1, w - ColConferenciaCaixa::credito, 4, [this] { return grupoCredito_.format(); },
        sans(8, true), Qt::AlignRight);

    const Font f = sans(7);
    detail.height = 9;
    detail.field(ColConferenciaCaixa::lancamento, 0, 16, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    const struct {
        double y;
        const char *conta, *pcasp, *descricao;
        bool debito;
    } lados[] = {{0, "CODCONTA", "PCASP_DEB", "DESC_DEB", true}, {4.5, "CHAVE", "PCASP_CRED", "DESC_CRED", false}};
    for (const auto& l : lados) {
        detail.field(ColConferenciaCaixa::data, l.y, 18, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
        detail.field(ColConferenciaCaixa::conversor, l.y, 14, 4, QString::fromLatin1(l.conta), QStringLiteral("00000"),
                     f);
        detail.field(ColConferenciaCaixa::contabil, l.y, 20, 4, QString::fromLatin1(l.pcasp), {}, f);
        detail.field(ColConferenciaCaixa::descricao, l.y, 58, 4, QString::fromLatin1(l.descricao), {}, f);
        detail.field(ColConferenciaCaixa::tp, l.y, 8, 4, QStringLiteral("OE"), {}, f);
        if (l.debito)
            detail.field(ColConferenciaCaixa::debito, l.y, 26, 4, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"),
                         f, Qt::AlignRight);
        else
            detail.field(ColConferenciaCaixa::credito, l.y, w - ColConferenciaCaixa::credito, 4,
                         QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), f, Qt::AlignRight);
    }
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        grupoDebito_ += v;
        grupoCredito_ += v;
        totalDebito_ += v;
        totalCredito_ += v;
    };

    summary.height = 7;
    summary.line(0, 0.5, w, 0.5, 0.3);
    summary.text(ColConferenciaCaixa::descricao, 2, 60, 4, QStringLiteral("Total R$"), sans(8, true));
    summary.expression(
        ColConferenciaCaixa::debito, 2, 26, 4, [this] { return totalDebito_.format(); }, sans(8, true), Qt::AlignRight);
    summary.expression(
        ColConferenciaCaixa::credito, 2, w - ColConferenciaCaixa::credito, 4, [this] { return totalCredito_.format(); },
        sans(8, true), Qt::AlignRight);
}

void TQrEmi_ConferenciaLancamentoCaixa::reportStart()
{
    grupoDebito_ = grupoCredito_ = totalDebito_ = totalCredito_ = {};
}

} // namespace tavrin
