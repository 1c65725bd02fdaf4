#include "accounting/msc/ArquivoLabPI.h"

#include "core/ArquivoTexto.h"
#include "accounting/lancamentos/TabelaElementos.h"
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
    // The accounts the liquidation books: one table for the journal and this file.
    if (elemento == u"06" || elemento == u"30") {
        bool numero = false;
        const int sub = subelemento.trimmed().toInt(&numero);
        return contaVPDSubelemento(elemento, numero ? sub : 0);
    }
    return contaVPDPessoal(elemento, subelemento, poderRegimeProprio).value_or(QString());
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
