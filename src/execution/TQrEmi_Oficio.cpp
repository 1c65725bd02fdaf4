#include "execution/TQrEmi_Oficio.h"

#include "db/Query.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlOficioImpresso = QStringLiteral(R"(
select r.*, o.DESCR DESCR_ORGAO, n.DESCR DESCR_NDESP from TBRemanejamento r
  left join TBORGAO o on o.CODIGO = r.ORGAO
  left join TBNDESP n on n.CODIGO = r.NDESP
 where r.OFICIO = :oficio
 order by r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, r.codigo, r.tipo)");

const QString kTextoAutorizacao1 =
    QStringLiteral("          O(a) Prefeito(a) Constitucional deste  Município, usando das atribuições que lhe são "
                   "conferidas em atendimento ao SAGRES ");
const QString kTextoAutorizacao2 = QStringLiteral(
    "v. 2014, e demais legislações vigentes, autoriza a transferência das seguintes dotações orçamentárias:");

bool suplementacao(const Row& r)
{
    return r.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("S");
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaOficio(db::Database& banco, const QString& oficio)
{
    return queryRows(banco, kSqlOficioImpresso, {{QStringLiteral("oficio"), oficio}});
}

std::pair<QString, QString> unidadeEGestor(db::Database& banco, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select first 1 RAZSOC, GESTOR from TBEMPRESA where UND_GESTORA = :unidade"));
    q.bind(QStringLiteral("unidade"), unidade);
    q.open();
    return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
}

TQrEmi_Oficio::TQrEmi_Oficio(const QString& razaoSocial, const QString& gestor) : FramedReport(HeaderVariant::Document)
{
    documentName = QStringLiteral("TQrEmi_Oficio");
    const double w = page.contentWidth();
    pageHeader.pageNumber(w - 40, 0, 40, 5, QStringLiteral("Página: %1"), sans(8)).named(QStringLiteral("QRSysData2"));
    // The letter names the entity without its first three characters.
    onStart([this] { frame.entidade->text = frame.dados.nomeEntidade.mid(3); });
    montarTitulo();
    montarOrgao();
    montarDetalhe();
    montarResumo(razaoSocial, gestor);
}

void TQrEmi_Oficio::montarTitulo()
{
    const double w = page.contentWidth();
    title.height = 24;
    title
        .expression(
            0, 2, 110, 6,
            [this] {
                return QStringLiteral("Ofício Nº: ") + row().text(QStringLiteral("OFICIO")).trimmed() + u'/' +
                       row().text(QStringLiteral("MMAA")).trimmed().mid(2, 4) + QStringLiteral("   de  ");
            },
            sans(11, true))
        .named(QStringLiteral("lbDecreto"));
    title
        .expression(
            110, 2, 40, 6, [this] { return data_; }, sans(11, true))
        .named(QStringLiteral("lbData"));
    title.text(0, 11, w, 5, kTextoAutorizacao1, sans(9));
    title.text(0, 16, w, 5, kTextoAutorizacao2, sans(9));
    title.beforePrint = [this](Band&) {
        data_ = row().date(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy"));
    };
}

void TQrEmi_Oficio::montarOrgao()
{
    const double w = page.contentWidth();
    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.name = QStringLiteral("QRGroup2");
    orgao.header.height = 11;
    orgao.header.line(0, 0.5, w, 0.5);
    orgao.header.field(0, 1.5, 14, 4, QStringLiteral("CODIGO"), {}, sans(9, true));
    orgao.header.field(15, 1.5, Col::anulado - 17, 4, QStringLiteral("DESCR_ORGAO"), {}, sans(9, true));
    orgao.header.text(Col::anulado, 6, Col::largura, 4, QStringLiteral("Anulado - R$"), sans(8, true), Qt::AlignRight);
    orgao.header.text(Col::suplementado, 6, Col::largura, 4, QStringLiteral("Suplementado - R$"), sans(8, true),
                      Qt::AlignRight);
    orgao.header.beforePrint = [this](Band&) { anuladoOrgao_ = suplementadoOrgao_ = Currency(); };

    Band& b = orgao.footer;
    b.name = QStringLiteral("QRBand2");
    b.height = 7;
    b.line(Col::anulado, 0.5, w, 0.5);
    b.text(0, 1.5, Col::anulado - 2, 4, QStringLiteral("Total da Unidade Orçamentária - R$"), sans(8, true),
           Qt::AlignRight);
    b.expression(
         Col::anulado, 1.5, Col::largura, 4, [this] { return anuladoOrgao_.format(); }, sans(8, true), Qt::AlignRight)
        .named(QStringLiteral("lbVLOrgaoA"));
    b.expression(
         Col::suplementado, 1.5, Col::largura, 4, [this] { return suplementadoOrgao_.format(); }, sans(8, true),
         Qt::AlignRight)
        .named(QStringLiteral("lbVLOrgaoS"));
}

void TQrEmi_Oficio::montarDetalhe()
{
    const double w = page.contentWidth();
    const Font f = sans(8);
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 5;
    detail
        .expression(
            Col::funcional, 0, Col::natureza - 2, 4.5,
            [this] {
                QStringList c;
                for (const char* k : {"FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
                    c << row().text(QString::fromLatin1(k)).trimmed();
                return c.join(u'.');
            },
            f)
        .named(QStringLiteral("lbFuncProgramatica"));
    detail.field(Col::natureza, 0, Col::anulado - Col::natureza - 2, 4.5, QStringLiteral("DESCR_NDESP"), {}, f);
    detail
        .expression(
            Col::anulado, 0, Col::largura, 4.5,
            [this] { return suplementacao(row()) ? QString() : row().currency(QStringLiteral("VALOR")).format(); }, f,
            Qt::AlignRight)
        .named(QStringLiteral("lbVLAnu"));
    detail
        .expression(
            Col::suplementado, 0, Col::largura, 4.5,
            [this] { return suplementacao(row()) ? row().currency(QStringLiteral("VALOR")).format() : QString(); }, f,
            Qt::AlignRight)
        .named(QStringLiteral("lbVLSup"));
    // The supplement closes its reallocation code with a rule.
    Element& regua = detail.line(0, 4.9, w, 4.9);
    detail.beforePrint = [this, &regua](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        const bool s = suplementacao(row());
        (s ? suplementadoOrgao_ : anuladoOrgao_) += v;
        (s ? suplementado_ : anulado_) += v;
        regua.visible = s;
    };
}

void TQrEmi_Oficio::montarResumo(const QString& razaoSocial, const QString& gestor)
{
    const double w = page.contentWidth();
    summary.height = 48;
    summary.line(Col::anulado, 0.5, w, 0.5);
    summary.text(0, 1.5, Col::anulado - 2, 4, QStringLiteral("Total Remanejado neste Ofício - R$"), sans(8, true),
                 Qt::AlignRight);
    summary
        .expression(
            Col::anulado, 1.5, Col::largura, 4, [this] { return anulado_.format(); }, sans(8, true), Qt::AlignRight)
        .named(QStringLiteral("lbVLTotalA"));
    summary
        .expression(
            Col::suplementado, 1.5, Col::largura, 4, [this] { return suplementado_.format(); }, sans(8, true),
            Qt::AlignRight)
        .named(QStringLiteral("lbVLTotalS"));
    summary
        .expression(
            0, 12, w, 5, [this, razaoSocial] { return razaoSocial + u' ' + data_; }, sans(9), Qt::AlignRight)
        .named(QStringLiteral("lbDataSummary"));
    summary.line(w / 2 - 45, 34, w / 2 + 45, 34);
    summary.text(0, 35, w, 5, gestor, sans(10, true), Qt::AlignHCenter).named(QStringLiteral("lbNomePrefeito"));
    summary.text(0, 40, w, 5, QStringLiteral("PREFEITO(A) CONSTITUCIONAL"), sans(9), Qt::AlignHCenter);
    summary.afterPrint = [this](Band&) {
        impressoAnulado_ = anulado_;
        impressoSuplementado_ = suplementado_;
    };
}

void TQrEmi_Oficio::reportStart()
{
    anuladoOrgao_ = suplementadoOrgao_ = anulado_ = suplementado_ = Currency();
    data_.clear();
}

} // namespace tavrin
