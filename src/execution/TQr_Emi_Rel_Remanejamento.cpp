#include "execution/TQr_Emi_Rel_Remanejamento.h"

#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlRel = QStringLiteral(R"(
select r.*, o.descr, a.descr descr_1 from TBRemanejamento r, TbOrgao o, TbAcao a
 where r.oficio is %1 and r.MMAA = :mmaa and r.orgao = o.codigo and r.acao = a.codigo
 order by r.oficio, r.orgao, r.acao, r.codigo, r.tipo, r.data)");
const QString kSqlOficio = QStringLiteral("select * from TBRemanejamento where oficio = :oficio order by orgao, "
                                          "funcao, subfuncao, programa, acao, codigo, tipo");

std::shared_ptr<MemoryRowSource> linhasDe(db::Query& q)
{
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    for (const auto& r : q.rows())
        linhas->addRow(r);
    return linhas;
}

QString funcional(const Row& r)
{
    QStringList c;
    for (const char* k : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
        c << r.text(QString::fromLatin1(k)).trimmed();
    return c.join(QLatin1Char('.'));
}

bool suplementacao(const Row& r)
{
    return r.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("S");
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaRelRemanejamento(db::Database& banco, const QString& competencia,
                                                          bool entreElementos)
{
    db::Query q(banco);
    q.setSql(kSqlRel.arg(entreElementos ? QStringLiteral("not null") : QStringLiteral("null")));
    q.bind(QStringLiteral("mmaa"), competencia);
    q.open();
    return linhasDe(q);
}

std::shared_ptr<MemoryRowSource> consultaOficio(db::Database& banco, const QString& oficio)
{
    db::Query q(banco);
    q.setSql(kSqlOficio);
    q.bind(QStringLiteral("oficio"), oficio);
    q.open();
    return linhasDe(q);
}

std::pair<QString, QString> unidadeEGestor(db::Database& banco, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select first 1 RAZSOC, PREFEITO from TBEMPRESA where UND_GESTORA = :unidade"));
    q.bind(QStringLiteral("unidade"), unidade);
    q.open();
    return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
}

TQr_Emi_Rel_Remanejamento::TQr_Emi_Rel_Remanejamento(const QString& titulo, const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_Remanejamento");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.text(0, 1, 70, 4, QStringLiteral("Funcional Programática"), sans(8, true));
    columnHeader.text(72, 1, 28, 4, QStringLiteral("Tipo"), sans(8, true));
    columnHeader.text(100, 1, 15, 4, QStringLiteral("Ofício"), sans(8, true));
    columnHeader.text(116, 1, 20, 4, QStringLiteral("Data"), sans(8, true));
    columnHeader.text(w - 56, 1, 28, 4, QStringLiteral("Crédito Recebido"), sans(8, true), Qt::AlignRight);
    columnHeader.text(w - 28, 1, 28, 4, QStringLiteral("Crédito Cedido"), sans(8, true), Qt::AlignRight);

    auto rodape = [this, w](Band& b, int nivel, std::function<QString()> rotulo) {
        b.height = 6;
        b.expression(0, 1, w - 58, 4, std::move(rotulo), sans(8, true), Qt::AlignRight);
        b.expression(
            w - 56, 1, 28, 4, [this, nivel] { return recebido_[nivel].format(); }, sans(8, true), Qt::AlignRight);
        b.expression(
            w - 28, 1, 28, 4, [this, nivel] { return cedido_[nivel].format(); }, sans(8, true), Qt::AlignRight);
        b.afterPrint = [this, nivel](Band&) { recebido_[nivel] = cedido_[nivel] = Currency(); };
    };
    Group& orgao =
        addGroup([](const Row& r) { return r.text(QStringLiteral("OFICIO")) + r.text(QStringLiteral("ORGAO")); });
    orgao.header.height = 6;
    orgao.header.expression(
        0, 1, w, 4,
        [this] {
            return row().text(QStringLiteral("ORGAO")) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR")).trimmed();
        },
        sans(9, true));
    rodape(orgao.footer, 1, [this] { return QStringLiteral("Total do Órgão ") + row().text(QStringLiteral("ORGAO")); });
    Group& acao = addGroup(QStringLiteral("ACAO"));
    acao.header.height = 6;
    acao.header.expression(
        4, 1, w - 4, 4,
        [this] {
            return row().text(QStringLiteral("ACAO")) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_1")).trimmed();
        },
        sans(8, true));
    rodape(acao.footer, 0, [this] { return QStringLiteral("Total da Ação ") + row().text(QStringLiteral("ACAO")); });

    detail.height = 5;
    detail.expression(
        0, 0, 70, 4.5, [this] { return funcional(row()); }, sans(8));
    detail.expression(
        72, 0, 28, 4.5,
        [this] { return suplementacao(row()) ? QStringLiteral("Suplementação") : QStringLiteral("Anulação"); },
        sans(8));
    detail.field(100, 0, 15, 4.5, QStringLiteral("OFICIO"), {}, sans(8));
    detail.field(116, 0, 20, 4.5, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), sans(8));
    detail.expression(
        w - 56, 0, 28, 4.5,
        [this] { return suplementacao(row()) ? row().currency(QStringLiteral("VALOR")).format() : QString(); }, sans(8),
        Qt::AlignRight);
    detail.expression(
        w - 28, 0, 28, 4.5,
        [this] { return suplementacao(row()) ? QString() : row().currency(QStringLiteral("VALOR")).format(); }, sans(8),
        Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        Currency* alvo = suplementacao(row()) ? recebido_ : cedido_;
        for (int i = 0; i < 3; ++i)
            alvo[i] += row().currency(QStringLiteral("VALOR"));
    };
    rodape(summary, 2, [] { return QStringLiteral("Total Geral"); });
}

void TQr_Emi_Rel_Remanejamento::reportStart()
{
    for (int i = 0; i < 3; ++i)
        recebido_[i] = cedido_[i] = Currency();
}

TQrEmi_Oficio::TQrEmi_Oficio(const QString& unidade, const QString& gestor) : FramedReport(HeaderVariant::Document)
{
    documentName = QStringLiteral("TQrEmi_Oficio");
    const double w = page.contentWidth();
    title.height = 18;
    title.expression(
        0, 2, w, 6,
        [this] {
            return QStringLiteral("Ofício Nº: ") + row().text(QStringLiteral("OFICIO")).trimmed() + QLatin1Char('/') +
                   row().text(QStringLiteral("MMAA")).trimmed().mid(2, 4);
        },
        sans(11, true));
    title.field(0, 9, w, 5, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), sans(10), Qt::AlignRight);
    detail.height = 5;
    detail.expression(
        0, 0, 90, 4.5, [this] { return funcional(row()); }, sans(8));
    detail.expression(
        92, 0, 40, 4.5,
        [this] { return suplementacao(row()) ? QStringLiteral("Suplementação") : QStringLiteral("Anulação"); },
        sans(8));
    detail.field(w - 35, 0, 35, 4.5, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), sans(8), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        (suplementacao(row()) ? suplementado_ : anulado_) += row().currency(QStringLiteral("VALOR"));
    };
    summary.height = 45;
    summary.expression(
        0, 2, w, 5, [this] { return QStringLiteral("Total Anulado R$ ") + anulado_.format(); }, sans(9, true),
        Qt::AlignRight);
    summary.expression(
        0, 8, w, 5, [this] { return QStringLiteral("Total Suplementado R$ ") + suplementado_.format(); }, sans(9, true),
        Qt::AlignRight);
    summary.line(w / 2 - 45, 30, w / 2 + 45, 30);
    summary.text(0, 31, w, 5, gestor, sans(10), Qt::AlignHCenter);
    summary.text(0, 36, w, 5, unidade, sans(10, true), Qt::AlignHCenter);
}

void TQrEmi_Oficio::reportStart()
{
    anulado_ = suplementado_ = Currency();
}

} // namespace tavrin
