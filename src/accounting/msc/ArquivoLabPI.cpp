#include "accounting/msc/ArquivoLabPI.h"

#include "core/ArquivoTexto.h"
#include "accounting/msc/LayoutDelimitado.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// A commitment missing from tbEmpenho (or any of its classifications) drops
// its liquidation: the inner joins.
const QString kSqlLiquidacoes = QStringLiteral(R"(
select e.NEMP, e.ORGAO, e.FONTE, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, p.DESCR as DESCR_PROGRAMA, e.ACAO,
       a.DESCR as DESCR_ACAO, e.NDESP, e.SUBELEMENTO_STN, e.SUBELEMENTO, f.NOME, f.CPFCNPJ, f.TIPOCREDOR,
       l.VALOR, l.DATA
  from TBLIQUIDACAO l
  left join TBEMPENHO e on l.EMPENHO = e.NEMP
  join TBORGAO o on e.ORGAO = o.CODIGO
  join TBPROGRAMA p on e.PROGRAMA = p.CODIGO
  join TBACAO a on e.ACAO = a.CODIGO
  join TBFORNEC f on e.FORNECEDOR = f.CPFCNPJ
 where l.MMAA = :competencia
   and substring(e.NDESP from 5 for 2) in ('01', '03', '04', '05', '06', '11', '16', '30', '34', '96')
 order by l.DATA, e.NEMP)");

const QString kSqlPoderRegimeProprio = QStringLiteral(R"(select count(*) from TBORGAO where PODER in ('8', '9'))");

// VPD account by element and sub-element (0: any other sub-element); the
// first matching row wins.
struct ContaVPD {
    const char* elemento;
    int subelemento;
    const char* comRegimeProprio;
    const char* semRegimeProprio;
};
constexpr ContaVPD kContasVPD[] = {
    {"30", 1, "331110100", "331110100"},  {"30", 2, "331110600", "331110600"},  {"30", 3, "331110800", "331110800"},
    {"30", 4, "331110900", "331110900"},  {"30", 5, "331111400", "331111400"},  {"30", 6, "331111500", "331111500"},
    {"30", 7, "331111600", "331111600"},  {"30", 8, "331111700", "331111700"},  {"30", 9, "331112300", "331112300"},
    {"30", 10, "331112400", "331112400"}, {"30", 11, "331112500", "331112500"}, {"30", 12, "331113600", "331113600"},
    {"30", 13, "331113900", "331113900"}, {"30", 14, "331114300", "331114300"}, {"30", 15, "331114600", "331114600"},
    {"30", 16, "331117000", "331117000"}, {"30", 0, "331119900", "331119900"},  {"11", 96, "311110101", "311110101"},
    {"04", 0, "311210101", "311210101"},  {"11", 0, "311210101", "311210101"},  {"16", 0, "311210101", "311210101"},
    {"34", 0, "311210101", "311210101"},  {"96", 0, "311210101", "311210101"},  {"01", 0, "321119900", "322210000"},
    {"03", 0, "322110100", "322210000"},  {"05", 0, "329111201", "329210000"},  {"06", 0, "324910000", "324910000"},
};

struct LinhaLabPI {
    Competencia competencia;
    const db::Query* q;
    QString vpd;

    QString texto(const char* coluna) const { return q->field(QString::fromLatin1(coluna)).asString().trimmed(); }
    QString ndesp(int inicio, int tamanho) const { return texto("NDESP").mid(inicio, tamanho); }
};

ValorCampo fixo(const char* texto)
{
    return QString::fromUtf8(texto);
}

const LayoutDelimitado<LinhaLabPI> kLayoutLabPI{
    QStringLiteral("LabPI"),
    {
        // field                         kind              source
        {"Mes", TipoCampo::Texto,
         [](const LinhaLabPI& l) -> ValorCampo { return QStringLiteral("01/") + l.competencia.mmBarraAaaa(); }},
        {"Empenho", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("NEMP"); }},
        {"Documento", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("NE-Nota de empenho"); }},
        {"UnidadeGestora", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("99999999"); }},
        {"SiglaUnidadeGestora", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("SIE"); }},
        {"Gestao", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("99999999"); }},
        {"SiglaGestao", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("SIE"); }},
        {"Esfera", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("Orçamento Fiscal"); }},
        {"CodigoEsfera", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("10"); }},
        {"Fonte", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("FONTE"); }},
        {"Orgao", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("ORGAO"); }},
        {"Funcao", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("FUNCAO"); }},
        {"Subfuncao", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("SUBFUNCAO"); }},
        {"Programa", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("PROGRAMA"); }},
        {"DescricaoPrograma", TipoCampo::Texto,
         [](const LinhaLabPI& l) -> ValorCampo { return l.texto("DESCR_PROGRAMA"); }},
        {"Acao", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("ACAO"); }},
        {"DescricaoAcao", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("DESCR_ACAO"); }},
        {"Categoria", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.ndesp(0, 1); }},
        {"Grupo", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.ndesp(1, 1); }},
        {"Modalidade", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.ndesp(2, 2); }},
        {"Elemento", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.ndesp(4, 2); }},
        {"SubelementoSTN", TipoCampo::Texto,
         [](const LinhaLabPI& l) -> ValorCampo { return l.texto("SUBELEMENTO_STN"); }},
        {"Favorecido", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("99999999"); }},
        {"NomeCredor", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.texto("NOME"); }},
        // A person's CPF is kept with three leading zeros: the eleven digits.
        {"CpfCnpj", TipoCampo::Texto,
         [](const LinhaLabPI& l) -> ValorCampo {
             const QString doc = l.texto("CPFCNPJ");
             return l.texto("TIPOCREDOR") == u"1" ? doc.mid(3, 11) : doc;
         }},
        {"Valor", TipoCampo::Valor, [](const LinhaLabPI& l) -> ValorCampo { return l.q->field("VALOR").asCurrency(); }},
        {"Data", TipoCampo::Data, [](const LinhaLabPI& l) -> ValorCampo { return l.q->field("DATA").asDate(); },
         QStringLiteral("dd/MM/yyyy")},
        {"DataPagamento", TipoCampo::Data,
         [](const LinhaLabPI& l) -> ValorCampo { return l.q->field("DATA").asDate(); }, QStringLiteral("dd/MM/yyyy")},
        {"ContaVPD", TipoCampo::Texto, [](const LinhaLabPI& l) -> ValorCampo { return l.vpd; }},
        {"Processo", TipoCampo::Texto, [](const LinhaLabPI&) { return fixo("99999999"); }},
    }};

} // namespace

QString contaVPDLabPI(const QString& elemento, const QString& subelemento, bool poderRegimeProprio)
{
    bool numero = false;
    const int sub = subelemento.trimmed().toInt(&numero);
    for (const ContaVPD& c : kContasVPD)
        if (elemento == QLatin1String(c.elemento) && (c.subelemento == 0 || (numero && c.subelemento == sub)))
            return QString::fromLatin1(poderRegimeProprio ? c.comRegimeProprio : c.semRegimeProprio);
    return {};
}

void gerarArquivoLabPI(db::Database& banco, const QString& arquivo, const Competencia& competencia,
                       const ProgressoArquivo& progresso)
{
    if (progresso)
        progresso(0, 0);
    ArquivoTexto saida(arquivo, Codificacao::Windows1252);
    const bool regimeProprio = banco.value(kSqlPoderRegimeProprio).asInteger() > 0;
    db::Query q(banco);
    q.setSql(kSqlLiquidacoes);
    q.bind("competencia", competencia.mmaaaa());
    q.open();
    int posicao = 0;
    for (; !q.eof(); q.next()) {
        LinhaLabPI l{competencia, &q, {}};
        l.vpd = contaVPDLabPI(l.ndesp(4, 2), l.texto("SUBELEMENTO"), regimeProprio);
        saida.escreverLinha(montarLinha(kLayoutLabPI, l));
        if (progresso)
            progresso(++posicao, q.recordCount());
    }
    saida.concluir();
    if (progresso)
        progresso(100, 100);
}

} // namespace tavrin
