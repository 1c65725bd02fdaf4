#include "reports/documentos/TQrEmi_Empenho.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/Empenho.h"
#include "report/DbRowSources.h"
#include "report/Voucher.h"
#include "reports/documentos/PaginaDocumento.h"

namespace tavrin {

using namespace report;

namespace {

// The lookups of the note are subqueries, so a code without its row prints
// blank instead of repeating the commitment. The procurement's receipt is
// matched on the stored keys as bound values: a key holding a quote is
// just a key that finds nothing.
// The print scope on the note's commitment: the group's block of numbers, or
// the organs that are not incorporated.
const ColunasEscopo kColunasNota = ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"));

const QString kSqlNotas = QStringLiteral(R"(
select e.NEMP, e.DATA, e.VALOR, e.FORNECEDOR, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE,
       e.SUBELEMENTO, e.TPSERVICO, e.TPEMPENHO, e.NUMEROLICI, e.TPLICI, e.NUMEROOBRA, e.NUMEROBENS, e.HISTORICO,
       e.COMP_HISTORICO, e.NOME_EMITENTE,
       f.NOME, f.RUA, f.NUMERO, f.BAIRRO, f.CIDADE, f.UF, f.CPFCNPJ, f.TIPOCREDOR, f.INSCEST, f.INSCMUN,
       (select o.DESCR from TBORGAO o where o.CODIGO = e.ORGAO) DESCR_ORGAO,
       (select a.DESCR from TBACAO a where a.CODIGO = e.ACAO) DESCR_ACAO,
       (select n.DESCR from TBNDESP n where n.CODIGO = e.NDESP) DESCR_NDESP,
       (select first 1 s.DESCRICAO from TBSUBELEMENTO s
         where s.COD_SUBELEMENTO = e.SUBELEMENTO and s.COD_ELEMENTO = substring(e.NDESP from 5 for 2)) DESCR_SUBELEMENTO,
       (select first 1 ft.DESCR from TBFONTE ft where ft.CODIGO = e.FONTE and ft.ATIVA = 'S' and ft.VERSAO = :versao)
           DESCR_FONTE,
       (select t.DESCRICAO from TBTPSERVICODESP t where t.CODIGO = e.TPSERVICO) DESCR_SERVICO,
       (select first 1 l.RECIBO_TCE from TBLICITACAO l
         where l.NUMERO = e.NUMEROLICI and l.TIPOLICI = e.TPLICI and l.UND_GESTORA = e.UND_GESTORA_LICI) RECIBO_TCE
  from TBEMPENHO e
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where %1
 order by e.NEMP)");

std::shared_ptr<MemoryRowSource> abrir(db::Query& q)
{
    q.bind(QStringLiteral("versao"), ctx().VersaoFonte.toInt());
    q.open();
    return copyRows(q);
}

// The note's own modality texts: they differ in places from the commitment
// form's list (kItensModalidade) and from the launcher's filter, and each
// prints as written.
const char* const kModalidades[] = {
    "00 - Pregão",
    "01 - Concorrência",
    "02 - Tomada de Preço",
    "03 - Convite",
    "04 - Concursos",
    "05 - Leilão",
    "06 - Dispensa Por Valor",
    "07 - Dispensa Por Outro Motivos",
    "08 - Inexigível",
    "09 - Sem Licitação",
    "10 - Pregão Eletrônico",
    "11 - Pregão Presencial",
    "12 - Adesão a Registro de Preço",
    "13 - Chamada Pública",
    "14 - RDC - Regime Diferenciado de Contratações Públicas",
    "15 - Lei Nº 13.303/2016",
    "16 - Lei Nº 13.303/2016 (Art. 29 ou 30)",
    "17 - Internacional (GN 2349-9)",
    "18 - Internacional (GN 2350-9)",
    "19 - Contratação Emergencial de Organização (Art. 12, II da Lei Nº 9.454/2011)",
    "20 - Dispensa COVID-19 (Art. 4º da Lei 13.979/2020)",
    "21 - Dispensa (Lei 14.133/21)",
    "22 - Inexigibilidade (Lei 14.133/21)",
    "23 - Concorrência (Lei 14.133/21)",
    "24 - Pregão (Lei 14.133/21)",
    "25 - Concurso (Lei 14.133/21)",
    "26 - Pregão (Medida Provisória 1.047/21)",
    "27 - Dispensa (Medida Provisória 1.047/21)",
};

} // namespace

QString modalidadeNotaEmpenho(const QString& tpLici)
{
    bool ok = false;
    const int n = tpLici.trimmed().toInt(&ok);
    if (!ok)
        return QString::fromUtf8(kModalidades[9]);
    return n >= 0 && n <= 27 ? QString::fromUtf8(kModalidades[n]) : QString();
}

QString tipoNotaEmpenho(const QString& tpEmpenho)
{
    const int n = tpEmpenho.trimmed().toInt();
    return n >= 1 && n <= kItensTipoEmpenho.size() ? kItensTipoEmpenho[n - 1] : QString();
}

std::shared_ptr<MemoryRowSource> consultaNotasEmpenho(db::Database& banco, const QList<int>& nemps)
{
    // The server takes at most 1500 values in one IN list: a long run of
    // notes (a month reprinted) is read in parts, in the order asked.
    constexpr qsizetype kParte = 1000;
    std::shared_ptr<MemoryRowSource> todas;
    for (qsizetype i = 0; i == 0 || i < nemps.size(); i += kParte) {
        db::Query q(banco);
        q.setSql(kSqlNotas.arg(QStringLiteral("e.NEMP in (:nemps)")));
        std::vector<db::Value> valores;
        for (qsizetype j = i; j < std::min(nemps.size(), i + kParte); ++j)
            valores.push_back(db::Value(nemps[j]));
        if (valores.empty())
            valores.push_back(db::Value(-1));
        q.bindList(QStringLiteral("nemps"), std::move(valores));
        auto parte = abrir(q);
        if (!todas) {
            todas = parte;
            continue;
        }
        for (int r = 0; r < parte->rowCount(); ++r) {
            std::vector<db::Value> linha;
            for (int c = 0; c < parte->columns().size(); ++c)
                linha.push_back(parte->value(r, c));
            todas->addRow(std::move(linha));
        }
    }
    return todas;
}

namespace {

// The notes numbered from `inicial` to `final`, or dated within [d1, d2],
// inside the print scope: the condition and its values.
ConsultaRelatorio condicaoNotasFaixa(int inicial, int final, EscopoImpressao escopo, int grupoTrabalho)
{
    db::Params p{{QStringLiteral("ini"), inicial}, {QStringLiteral("fim"), final}};
    const QString condicao = condicaoEscopo(escopo, grupoTrabalho, kColunasNota, p);
    return {QStringLiteral("e.NEMP between :ini and :fim") + condicao, std::move(p)};
}

ConsultaRelatorio condicaoNotasPeriodo(const QDate& inicio, const QDate& fim, EscopoImpressao escopo, int grupoTrabalho)
{
    db::Params p{{QStringLiteral("d1"), inicio}, {QStringLiteral("d2"), fim}};
    const QString condicao = condicaoEscopo(escopo, grupoTrabalho, kColunasNota, p);
    return {QStringLiteral("e.DATA between :d1 and :d2") + condicao, std::move(p)};
}

ConsultaRelatorio condicaoNotas(const SelecaoNotasEmpenho& s)
{
    const auto escopo = static_cast<EscopoImpressao>(s.escopo);
    return s.porData ? condicaoNotasPeriodo(s.inicio, s.fim, escopo, s.grupoTrabalho)
                     : condicaoNotasFaixa(s.inicial, s.final_, escopo, s.grupoTrabalho);
}

} // namespace

ConsultaRelatorio sqlNumerosNotasEmpenho(const SelecaoNotasEmpenho& s)
{
    ConsultaRelatorio c = condicaoNotas(s);
    c.sql = QStringLiteral("select e.NEMP from TBEMPENHO e where %1 order by e.NEMP").arg(c.sql);
    return c;
}

QList<int> numerosNotasEmpenho(db::Database& banco, const SelecaoNotasEmpenho& s)
{
    const ConsultaRelatorio c = sqlNumerosNotasEmpenho(s);
    db::Query q(banco);
    q.setSql(c.sql);
    q.bind(c.params);
    QList<int> nemps;
    q.forEachRow([&nemps](std::vector<db::Value>& linha) { nemps << linha[0].asInt(); });
    return nemps;
}

ConsultaRelatorio sqlNotasEmpenho(const SelecaoNotasEmpenho& s)
{
    ConsultaRelatorio c = condicaoNotas(s);
    c.params.push_back({QStringLiteral("versao"), ctx().VersaoFonte.toInt()});
    return {kSqlNotas.arg(c.sql), std::move(c.params)};
}

std::shared_ptr<RowSource> cursorNotasEmpenho(db::Database& banco, const SelecaoNotasEmpenho& s)
{
    ConsultaRelatorio c = sqlNotasEmpenho(s);
    return std::make_shared<CursorRowSource>(banco, std::move(c.sql), std::move(c.params));
}

std::shared_ptr<RowSource> consultaNotasEmpenho(db::Database& banco, const PedidoDocumento& p)
{
    if (p.selecaoEmpenhos)
        return cursorNotasEmpenho(banco, *p.selecaoEmpenhos);
    return consultaNotasEmpenho(banco, p.empenhos);
}

TQrEmi_Empenho::TQrEmi_Empenho() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_Empenho");
    frame.dados.tituloRelatorio = QStringLiteral("NOTA DE EMPENHO");
    umRegistroPorPagina(*this);
    montarCabecalho();
    detail.height = 225;
    double y = 2;
    montarCredor(y);
    montarDotacao(y);
    montarLicitacao(y);
    montarAssinaturas(y);
}

void TQrEmi_Empenho::montarCabecalho()
{
    columnHeader.height = 9;
    columnHeader.text(0, 2, 20, 5, QStringLiteral("Número:"), sans(10, true));
    columnHeader.field(20, 2, 30, 5, QStringLiteral("NEMP"), QStringLiteral("0000000"), sans(10, true));
    columnHeader.text(58, 2, 35, 5, QStringLiteral("Data do Empenho:"), sans(10, true));
    columnHeader.field(93, 2, 25, 5, QStringLiteral("DATA"), {}, sans(10));
    columnHeader.text(125, 2, 20, 5, QStringLiteral("Valor R$:"), sans(10, true));
    columnHeader.field(145, 2, 45, 5, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), sans(10, true),
                       Qt::AlignRight);
    columnHeader.line(0, 8.5, page.contentWidth(), 8.5);
}

void TQrEmi_Empenho::montarCredor(double& y)
{
    const double w = page.contentWidth();
    detail.text(0, y, w, 5, QStringLiteral("Credor do Empenho"), sans(10, true));
    y += 6;
    detail.text(0, y, 25, 4.5, QStringLiteral("A Favor de"), sans(8, true));
    detail.field(25, y, w - 25, 4.5, QStringLiteral("NOME"), {}, sans(9));
    y += 5;
    detail.text(0, y, 25, 4.5, QStringLiteral("Endereço"), sans(8, true));
    detail.field(25, y, 120, 4.5, QStringLiteral("RUA"), {}, sans(9));
    detail.text(150, y, 15, 4.5, QStringLiteral("Número"), sans(8, true));
    detail.field(165, y, 25, 4.5, QStringLiteral("NUMERO"), {}, sans(9));
    y += 5;
    detail.text(0, y, 25, 4.5, QStringLiteral("Bairro"), sans(8, true));
    detail.field(25, y, 60, 4.5, QStringLiteral("BAIRRO"), {}, sans(9));
    detail.text(90, y, 15, 4.5, QStringLiteral("Cidade"), sans(8, true));
    detail.field(105, y, 55, 4.5, QStringLiteral("CIDADE"), {}, sans(9));
    detail.text(165, y, 8, 4.5, QStringLiteral("UF"), sans(8, true));
    detail.field(173, y, 15, 4.5, QStringLiteral("UF"), {}, sans(9));
    y += 5;
    auto documento = [this] {
        return documentoImpresso(row().text(QStringLiteral("CPFCNPJ")), row().text(QStringLiteral("TIPOCREDOR")));
    };
    detail.expression(
        0, y, 25, 4.5, [documento] { return documento().legenda; }, sans(8, true));
    detail.expression(
        25, y, 45, 4.5, [documento] { return documento().numero; }, sans(9));
    detail.text(72, y, 30, 4.5, QStringLiteral("Inscrição Estadual"), sans(8, true));
    detail.field(102, y, 30, 4.5, QStringLiteral("INSCEST"), {}, sans(9));
    detail.text(134, y, 30, 4.5, QStringLiteral("Inscrição Municipal "), sans(8, true));
    detail.field(164, y, 26, 4.5, QStringLiteral("INSCMUN"), {}, sans(9));
    y += 7;
}

void TQrEmi_Empenho::montarDotacao(double& y)
{
    const double w = page.contentWidth();
    const struct {
        const char* legenda;
        std::initializer_list<const char*> colunas;
    } linhas[] = {
        {"Ficha Orçamentária - Órgão:", {"ORGAO", "DESCR_ORGAO"}},
        {"Funcional Programática", {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA"}},
        {"Projeto ou Atividade ", {"ACAO", "DESCR_ACAO"}},
        {"Natureza da Despesa", {"NDESP", "DESCR_NDESP"}},
        {"Sub Elemento ", {"SUBELEMENTO", "DESCR_SUBELEMENTO"}},
        {"Fonte", {"FONTE", "DESCR_FONTE"}},
    };
    for (const auto& l : linhas) {
        detail.text(0, y, 48, 4.5, QString::fromUtf8(l.legenda), sans(8, true));
        QStringList colunas;
        for (const char* c : l.colunas)
            colunas << QString::fromLatin1(c);
        const QString separador = colunas.size() == 4 ? QStringLiteral("  ") : QStringLiteral(" - ");
        detail.expression(
            48, y, w - 48, 4.5,
            [this, colunas, separador] {
                QStringList partes;
                for (const QString& c : colunas)
                    partes << row().text(c).trimmed();
                return partes.join(separador);
            },
            sans(9));
        y += 5;
    }
    y += 2;
}

void TQrEmi_Empenho::montarLicitacao(double& y)
{
    const double w = page.contentWidth();
    detail.text(0, y, 20, 4.5, QStringLiteral("Licitação"), sans(8, true));
    detail.field(20, y, 25, 4.5, QStringLiteral("NUMEROLICI"), {}, sans(9));
    detail.text(48, y, 22, 4.5, QStringLiteral("Modalidade"), sans(8, true));
    detail.expression(
        70, y, 80, 4.5, [this] { return modalidadeNotaEmpenho(row().text(QStringLiteral("TPLICI"))); }, sans(8));
    detail.text(150, y, 30, 4.5, QStringLiteral("Nº Recibo Licitação"), sans(8, true));
    detail.field(175, y, w - 175, 4.5, QStringLiteral("RECIBO_TCE"), {}, sans(9));
    y += 5;
    detail.text(0, y, 20, 4.5, QStringLiteral("Nº Obra"), sans(8, true));
    detail.field(20, y, 25, 4.5, QStringLiteral("NUMEROOBRA"), {}, sans(9));
    detail.text(48, y, 20, 4.5, QStringLiteral("Nº Bens"), sans(8, true));
    detail.field(70, y, 25, 4.5, QStringLiteral("NUMEROBENS"), {}, sans(9));
    detail.text(100, y, 30, 4.5, QStringLiteral("Tipo do Empenho"), sans(8, true));
    detail.expression(
        130, y, 40, 4.5, [this] { return tipoNotaEmpenho(row().text(QStringLiteral("TPEMPENHO"))); }, sans(9));
    y += 5;
    detail.text(0, y, 30, 4.5, QStringLiteral("Tipo de Serviço"), sans(8, true));
    detail.field(30, y, w - 30, 4.5, QStringLiteral("DESCR_SERVICO"), {}, sans(9));
    y += 7;
    detail.text(0, y, w, 5, QStringLiteral("Histórico do Empenho "), sans(10, true));
    y += 6;
    detail
        .expression(
            0, y, w, 30,
            [this] {
                return row().text(QStringLiteral("HISTORICO")).trimmed() + QStringLiteral(" ") +
                       row().text(QStringLiteral("COMP_HISTORICO")).trimmed();
            },
            sans(9))
        .wrapped();
    y += 32;
    detail.text(0, y, w, 5, QStringLiteral("Requisições"), sans(10, true));
    detail.frame(0, y + 5, w, 30);
    y += 38;
}

void TQrEmi_Empenho::montarAssinaturas(double y)
{
    const double w = page.contentWidth() / 4;
    const Font f = sans(7);
    const Font t = sans(8, true);
    for (int i = 0; i < 4; ++i)
        detail.frame(i * w, y, w, 50);
    // Funcionário Emitente
    detail.text(1, y + 1, w - 2, 4, QStringLiteral("Funcionário Emitente:"), t);
    detail.text(1, y + 8, 8, 4, QStringLiteral("Em:"), f);
    detail.field(9, y + 8, 25, 4, QStringLiteral("DATA"), {}, f);
    detail.field(1, y + 38, w - 2, 4, QStringLiteral("NOME_EMITENTE"), {}, f, Qt::AlignHCenter);
    detail.line(3, y + 43, w - 3, y + 43);
    detail.text(1, y + 44, w - 2, 4, QStringLiteral("Funcionário"), f, Qt::AlignHCenter);
    // Liquidação
    double x = w;
    detail.text(x + 1, y + 1, w - 2, 4, QStringLiteral("Liquidação"), t);
    detail.text(x + 1, y + 7, w - 2, 4, QStringLiteral("      Atesto a liquidação do serviço"), f);
    detail.text(x + 1, y + 11, w - 2, 4, QStringLiteral("e/ou  material,  que  foi   conferido"), f);
    detail.text(x + 1, y + 15, w - 2, 4, QStringLiteral("conforme este empenho."), f);
    detail.text(x + 1, y + 22, w - 2, 4, QStringLiteral("Em:          /       /"), f);
    detail.line(x + 3, y + 43, x + w - 3, y + 43);
    detail.text(x + 1, y + 44, w - 2, 4, QStringLiteral("Secretário/Diretor/Tesoureiro"), f, Qt::AlignHCenter);
    // Autorização
    x += w;
    detail.text(x + 1, y + 1, w - 2, 4, QStringLiteral("Autorização"), t);
    detail.text(x + 1, y + 8, w - 2, 4, QStringLiteral("Pague-se"), f);
    detail.text(x + 1, y + 13, w - 2, 4, QStringLiteral("Recursos:"), f);
    detail.text(x + 1, y + 22, w - 2, 4, QStringLiteral("Em:          /       /"), f);
    detail.line(x + 3, y + 43, x + w - 3, y + 43);
    detail.text(x + 1, y + 44, w - 2, 4, QStringLiteral("Ordenador da Despesa"), f, Qt::AlignHCenter);
    // Pagamento
    x += w;
    detail.text(x + 1, y + 1, w - 2, 4, QStringLiteral("Pagamento"), t);
    detail.text(x + 1, y + 7, w - 2, 4, QStringLiteral("Em:          /       /"), f);
    detail.text(x + 1, y + 12, w - 2, 4, QStringLiteral("Banco e Conta:"), f);
    detail.text(x + 1, y + 17, w - 2, 4, QStringLiteral("Nº Cheque/Ordem Pagamento:"), f);
    detail.text(x + 1, y + 22, 22, 4, QStringLiteral("FTE Pagamento:"), f);
    detail.field(x + 23, y + 22, w - 24, 4, QStringLiteral("FONTE"), {}, f);
    detail.line(x + 3, y + 43, x + w - 3, y + 43);
    detail.text(x + 1, y + 44, w - 2, 4, QStringLiteral("Ass.:"), f);
}

QString nomePdfNotaEmpenho(int nemp)
{
    return QStringLiteral("Empenho_") + QString::number(nemp);
}

} // namespace tavrin
