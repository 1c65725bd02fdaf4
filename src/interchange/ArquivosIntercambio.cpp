#include "interchange/ArquivosIntercambio.h"

#include "core/ArquivoTexto.h"
#include "core/ArquivosDados.h"
#include "core/Currency.h"
#include "core/Interaction.h"
#include "core/Windows1252.h"

#include <algorithm>
#include <QDir>
#include <QFile>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

using T = TipoCampoIntercambio;

std::vector<TabelaIntercambio> montarTabelas()
{
    return {
        {u"DECRETO"_s, {{"NUMERO", T::Texto},    {"ANO", T::Texto},      {"ORGAO", T::Texto},    {"FUNCAO", T::Texto},
                        {"SUBFUNCAO", T::Texto}, {"PROGRAMA", T::Texto}, {"ACAO", T::Texto},     {"NDESP", T::Texto},
                        {"FONTE", T::Texto},     {"DATA", T::Data},      {"TIPO", T::Texto},     {"VALOR", T::Valor},
                        {"VALOR_SF", T::Valor},  {"VALOR_EA", T::Valor}, {"VALOR_AD", T::Valor}, {"VALOR_OC", T::Valor},
                        {"MMAA", T::Texto},      {"OPERADOR", T::Texto}, {"DATACAD", T::Data},   {"LEI", T::Texto}}},
        {u"ORGAO"_s,
         {{"CODIGO", T::Texto},
          {"DESCR", T::Texto},
          {"RESPONSAVEL", T::Texto},
          {"CPF", T::Texto},
          {"TIPOATO", T::Texto},
          {"CONTATO", T::Texto},
          {"DATACAD", T::Data},
          {"OPERADOR", T::Texto},
          {"PODER", T::Texto},
          {"GRUPO_CONT", T::Inteiro},
          {"AUTARQUIA", T::Texto}}},
        {u"PROGRAMA"_s,
         {{"CODIGO", T::Texto},
          {"DESCR", T::Texto},
          {"PUB_ALVO", T::Texto},
          {"DATACAD", T::Data},
          {"OPERADOR", T::Texto},
          {"OBJMILENIO", T::Inteiro},
          {"TIPO", T::Inteiro}}},
        {u"ACAO"_s,
         {{"CODIGO", T::Texto},
          {"DESCR", T::Texto},
          {"MEDIDA", T::Texto},
          {"TIPO", T::Texto},
          {"PRODUTO", T::Texto},
          {"DATACAD", T::Data},
          {"OPERADOR", T::Texto},
          {"DESCRICAOMETA", T::Texto}}},
        {u"LEI"_s,
         {{"NUMERO", T::Texto},
          {"DATA", T::Data},
          {"DESCRICAO", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"TIPO", T::Inteiro},
          {"VALOR", T::Valor},
          {"PERCENTUAL", T::Valor}}},
        {u"LOADESPESA"_s,
         {{"CONTROLE", T::Texto},      {"ORGAO", T::Texto},       {"FUNCAO", T::Texto}, {"SUBFUNCAO", T::Texto},
          {"PROGRAMA", T::Texto},      {"ACAO", T::Texto},        {"NDESP", T::Texto},  {"FONTE", T::Texto},
          {"VL_PROPOSTA", T::Valor},   {"VL_LEIATUAL", T::Valor}, {"OV", T::Texto},     {"FS", T::Texto},
          {"DATALAN", T::Data},        {"VL_SUP", T::Valor},      {"VL_ANU", T::Valor}, {"VL_ESP", T::Valor},
          {"VL_EXT", T::Valor},        {"OPERADOR", T::Texto},    {"DATACAD", T::Data}, {"ANOLOA", T::Texto},
          {"SEQUENCIA", T::Inteiro, 6}}},
        {u"REMANEJAMENTO"_s,
         {{"CODIGO", T::Inteiro, 6},
          {"TIPO", T::Texto},
          {"ORGAO", T::Texto},
          {"FUNCAO", T::Texto},
          {"SUBFUNCAO", T::Texto},
          {"PROGRAMA", T::Texto},
          {"ACAO", T::Texto},
          {"NDESP", T::Texto},
          {"FONTE", T::Texto},
          {"ANO", T::Texto},
          {"VALOR", T::Valor},
          {"DATA", T::Data},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"OFICIO", T::Texto}}},
        {u"LICITACAO"_s,
         {{"NUMERO", T::Texto},
          {"DESCRICAO", T::Texto},
          {"TIPOLICI", T::Texto},
          {"DTHOMOLOG", T::Data},
          {"QTPROPOSTAS", T::Inteiro},
          {"OBJETOLICI", T::Inteiro},
          {"VALOR", T::Valor},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"UND_GESTORA", T::Texto},
          {"RECIBO_TCE", T::Texto}}},
        {u"FORNECLICITACAO"_s,
         {{"NUMERO", T::Texto},
          {"TIPOLICI", T::Texto},
          {"FORNECEDOR", T::Texto},
          {"VALOR", T::Valor},
          {"UND_GESTORA", T::Texto},
          {"DATA", T::Data},
          {"VALOR_ANO_ANTERIOR", T::Valor}}},
        {u"ADITIVOLICITACAO"_s,
         {{"NUMERO", T::Texto},
          {"LICITACAO", T::Texto},
          {"TIPOLICI", T::Texto},
          {"UND_GESTORA", T::Texto},
          {"FORNECEDOR", T::Texto},
          {"DATA", T::Data},
          {"VALOR", T::Valor},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data}}},
        {u"DIVIDACONSOLIDADA"_s,
         {{"ID_DIVIDA", T::Inteiro, 4},
          {"NUMERO", T::Texto},
          {"DATA", T::Data},
          {"ANO", T::Texto},
          {"ORIGEM", T::Texto},
          {"TIPO", T::Inteiro},
          {"DESCRICAO", T::Texto},
          {"VALOR_PRINCIPAL", T::Valor},
          {"VALOR_ENTE", T::Valor},
          {"VALOR_SEGURADO", T::Valor},
          {"VALOR_ACRESCIMOS", T::Valor},
          {"VALOR_CANCELADO", T::Valor},
          {"INDICE_ATUALIZACAO", T::Valor},
          {"NUMERO_PARCELAS", T::Inteiro},
          {"DIA_VENCIMENTO", T::Inteiro},
          {"CONTABIL_PCASP", T::Texto},
          {"FORNECEDOR", T::Texto},
          {"UND_GESTORA", T::Texto}}},
        {u"OBRAS"_s,
         {{"NUMERO", T::Texto},     {"DESCRICAO", T::Texto}, {"LOCALIZACAO", T::Texto}, {"TIPO", T::Texto},
          {"CATEGORIA", T::Texto},  {"FONTEREC", T::Texto},  {"SITUACAO", T::Texto},    {"PRAZOCONC", T::Texto},
          {"DTCADASTRO", T::Data},  {"DTINICIO", T::Data},   {"DTFINAL", T::Data},      {"DTRECEB", T::Data},
          {"VLEMPANT", T::Valor},   {"VLPAGANT", T::Valor},  {"INCORPORA", T::Texto},   {"GERAR_INFO", T::Texto},
          {"MMAA", T::Texto},       {"OPERADOR", T::Texto},  {"DATACAD", T::Data},      {"VLORCADO", T::Valor},
          {"UND_GESTORA", T::Texto}}},
        {u"BENS"_s,
         {{"CODIGO", T::Inteiro, 5},
          {"DESCRICAO", T::Texto},
          {"LOTACAO", T::Texto},
          {"DTAQUISICAO", T::Data},
          {"TIPO", T::Texto},
          {"INCORPORA", T::Texto},
          {"MMAA", T::Texto},
          {"PCONTAS", T::Inteiro, 5},
          {"VALOR", T::Valor},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"NTOMB", T::Texto},
          {"CONTABIL_PCASP", T::Texto}}},
        {u"FORNECEDOR"_s,
         {{"CODIGO", T::Inteiro, 5}, {"NOME", T::Texto},     {"RUA", T::Texto},       {"NUMERO", T::Texto},
          {"BAIRRO", T::Texto},      {"CIDADE", T::Texto},   {"UF", T::Texto},        {"CEP", T::Texto},
          {"TELEFONE", T::Texto},    {"FAX", T::Texto},      {"EMAIL", T::Texto},     {"TIPOCREDOR", T::Texto},
          {"CPFCNPJ", T::Texto},     {"INSCMUN", T::Texto},  {"INSCEST", T::Texto},   {"BANCO", T::Texto},
          {"AGENCIA", T::Texto},     {"CONTA", T::Texto},    {"CTPS", T::Texto},      {"SERIE", T::Texto},
          {"PISPASEP", T::Texto},    {"CBO", T::Texto},      {"CATEGORIA", T::Texto}, {"MOVIMENTO", T::Texto},
          {"MMAA", T::Texto},        {"OPERADOR", T::Texto}, {"DATACAD", T::Data}}},
        {u"RECIBO"_s,
         {{"CPFCNPJ", T::Texto},
          {"HISTORICO", T::Texto},
          {"VALOR", T::Valor},
          {"VLISS", T::Valor},
          {"VLIRRF", T::Valor},
          {"VLINSS", T::Valor},
          {"VLPREVPROP", T::Valor},
          {"VLOUTROS", T::Valor}}},
        {u"TIPO_SERVICO"_s,
         {{"CODIGO", T::Inteiro, 4}, {"DESCRICAO", T::Texto}, {"DATACAD", T::Data}, {"OPERADOR", T::Texto}}},
        {u"EMPENHO"_s,
         {{"NEMP", T::Inteiro, 7},
          {"DATA", T::Data},
          {"FORNECEDOR", T::Texto},
          {"ORGAO", T::Texto},
          {"FUNCAO", T::Texto},
          {"SUBFUNCAO", T::Texto},
          {"PROGRAMA", T::Texto},
          {"ACAO", T::Texto},
          {"NDESP", T::Texto},
          {"FONTE", T::Texto},
          {"SUBELEMENTO", T::Texto},
          {"TPEMPENHO", T::Texto},
          {"TPCREDOR", T::Inteiro},
          {"TPMETA", T::Texto},
          {"TPSERVICO", T::Inteiro, 4},
          {"VALOR", T::Valor},
          {"VL_SDFICHA", T::Valor},
          {"NUMEROLICI", T::Texto},
          {"TPLICI", T::Texto},
          {"OBRA", T::Texto},
          {"NUMEROOBRA", T::Texto},
          {"BENS", T::Texto},
          {"NUMEROBENS", T::Inteiro, 5},
          {"HISTORICO", T::Texto},
          {"PROCESSO", T::Texto},
          {"MMAAFOLHA", T::Texto},
          {"MMAA", T::Texto},
          {"ANOLOA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"COMP_HISTORICO", T::Texto},
          {"UND_GESTORA_LICI", T::Texto},
          {"CONVENIO", T::Texto},
          {"NOME_EMITENTE", T::Texto},
          {"DIVIDACONSOLIDADA", T::Inteiro},
          {"SUBELEMENTO_STN", T::Texto},
          {"DETALHE_FT", T::Texto}}},
        {u"ESTORNOEMP"_s,
         {{"CODIGO", T::Inteiro, 7},
          {"EMPENHO", T::Inteiro, 7},
          {"ORGAO", T::Texto},
          {"ANO", T::Texto},
          {"DATA", T::Data},
          {"VALOR", T::Valor},
          {"MOTIVO", T::Texto},
          {"LIQUIDADO", T::Texto},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"NOME_EMITENTE", T::Texto},
          {"TIPO_MOTIVO", T::Inteiro}}},
        {u"GRUPOFOLHA"_s,
         {{"CODIGO", T::Texto}, {"DESCRICAO", T::Texto}, {"MMAA", T::Texto}, {"UND_GESTORA", T::Texto}}},
        {u"LIQUIDACAO"_s,
         {{"CODIGO", T::Inteiro, 7},
          {"EMPENHO", T::Inteiro, 7},
          {"PARCELA", T::Inteiro},
          {"ANO", T::Texto},
          {"DATA", T::Data},
          {"VALOR", T::Valor},
          {"DATANF", T::Data},
          {"NUMERONF", T::Texto},
          {"SERIENF", T::Texto},
          {"ORGAO", T::Texto},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"GRUPOFOLHA", T::Texto},
          {"TIPO_NF", T::Inteiro},
          {"CHAVE_NFE", T::Texto},
          {"VALOR_NF", T::Valor}}},
        {u"ESTORNOLIQUIDACAO"_s,
         {{"CODIGO", T::Inteiro},
          {"EMPENHO", T::Inteiro, 7},
          {"ORGAO", T::Texto},
          {"LIQUIDACAO", T::Inteiro, 7},
          {"PARCELA", T::Inteiro},
          {"DATA", T::Data},
          {"VALOR", T::Valor},
          {"MMAA", T::Texto},
          {"MOTIVO", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data}}},
        {u"RESTOSAPG"_s,
         {{"NEMP", T::Inteiro, 7},
          {"ANO", T::Texto},
          {"ORGAO", T::Texto},
          {"FUNCAO", T::Texto},
          {"SUBFUNCAO", T::Texto},
          {"PROGRAMA", T::Texto},
          {"ACAO", T::Texto},
          {"NDESP", T::Texto},
          {"FONTE", T::Texto},
          {"SUBELEMENTO", T::Texto},
          {"DATA", T::Data},
          {"FORNECEDOR", T::Texto},
          {"HISTORICO", T::Texto},
          {"TPCRED", T::Texto},
          {"NUMEROOBRA", T::Texto},
          {"TPMETA", T::Texto},
          {"NUMEROLICI", T::Texto},
          {"DATACAD", T::Data},
          {"OPERADOR", T::Texto},
          {"TPEMPENHO", T::Texto},
          {"MMAA", T::Texto},
          {"VALOR_EMP", T::Valor},
          {"VALOR_EMP_EXERC_ANT", T::Valor},
          {"VALOR_PG_ANT", T::Valor},
          {"VALOR_PG_EXERC_ANT", T::Valor},
          {"VALOR_LIQ_ANT", T::Valor},
          {"VALOR_LIQ_EXERC_ANT", T::Valor},
          {"VALOR_CANC_ANT", T::Valor},
          {"VALOR_CANC_EXERC_ANT", T::Valor},
          {"VALOR_RP_P", T::Valor},
          {"VALOR_RP_NP", T::Valor},
          {"DIVIDACONSOLIDADA", T::Inteiro},
          {"SUBELEMENTO_STN", T::Texto},
          {"DETALHE_FT", T::Texto},
          {"INSC_SEM_DISPONIB", T::Texto}}},
        {u"LIQUIDACAORP"_s,
         {{"CODIGO", T::Inteiro, 7},
          {"PARCELA", T::Inteiro},
          {"EMPENHO", T::Inteiro, 7},
          {"ANO", T::Texto},
          {"DATA", T::Data},
          {"VALOR", T::Valor},
          {"DATANF", T::Data},
          {"NUMERONF", T::Texto},
          {"SERIENF", T::Texto},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"TIPO_NF", T::Inteiro},
          {"CHAVE_NFE", T::Texto},
          {"VALOR_NF", T::Valor}}},
        {u"CANCELRESTOS"_s,
         {{"NUMERO_EST", T::Inteiro, 6},
          {"NEMP", T::Inteiro, 7},
          {"ANO", T::Texto},
          {"ORGAO", T::Texto},
          {"DATA", T::Data},
          {"VALOR", T::Valor},
          {"LIQUIDADO", T::Texto},
          {"HISTORICO", T::Texto},
          {"MMAA", T::Texto},
          {"DATACAD", T::Data},
          {"OPERADOR", T::Texto}}},
        {u"CONTABIL"_s,
         {{"CODCONTA", T::Texto},
          {"DESCRICAO", T::Texto},
          {"DESCFUNCAO", T::Texto},
          {"ACEITALAN", T::Texto},
          {"MMAA", T::Texto},
          {"NS", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"TIPOCONTA", T::Texto},
          {"TSC", T::Texto}}},
        {u"CONTABILRPPS"_s,
         {{"CODCONTA", T::Texto},
          {"DESCRICAO", T::Texto},
          {"DESCFUNCAO", T::Texto},
          {"ACEITALAN", T::Texto},
          {"MMAA", T::Texto},
          {"NS", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"TIPOCONTA", T::Texto},
          {"TSC", T::Texto}}},
        {u"PCONTAS"_s,
         {{"CODIGO", T::Inteiro, 5},
          {"CODCONTA", T::Texto},
          {"DESCRICAO", T::Texto},
          {"ACEITALAN", T::Texto},
          {"TPESPECIAL", T::Inteiro},
          {"EXTRAORC", T::Inteiro},
          {"RPEXERCICIO", T::Texto},
          {"BANCO", T::Texto},
          {"AGENCIA", T::Texto},
          {"CONTA", T::Texto},
          {"NS", T::Texto},
          {"CA", T::Texto},
          {"SAGRESREC", T::Texto},
          {"SAGRESDESP", T::Texto},
          {"TIPOCONTA", T::Texto},
          {"TRANSFERENCIA", T::Inteiro},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"MMAA", T::Texto},
          {"NREC", T::Texto},
          {"RETENCAO", T::Texto},
          {"FUNCAO", T::Texto},
          {"GRUPO_CONTA", T::Inteiro},
          {"CODCONTARPPS", T::Texto},
          {"UG_SAGRES", T::Texto},
          {"CONTABIL_PCASP", T::Texto},
          {"GRUPOPCASP", T::Texto},
          {"TIPO_RETENCAO", T::Inteiro},
          {"COD_EXERCANT", T::Inteiro, 5},
          {"TIPO_CC", T::Inteiro}}},
        {u"FONTE_CONTA"_s, {{"PCONTAS", T::Inteiro, 5}, {"TPPAGO", T::Texto}, {"ATIVA", T::Texto}}},
        {u"RECEITA_CONTA"_s,
         {{"CONTA", T::Inteiro, 5}, {"RECEITA", T::Texto}, {"ANO", T::Texto}, {"UND_GESTORA", T::Texto}}},
        {u"CAIXA"_s,
         {{"CODIGO", T::Inteiro, 6},
          {"CHAVE", T::Inteiro, 5},
          {"CODCONTA", T::Inteiro, 5},
          {"RD", T::Inteiro},
          {"OE", T::Inteiro},
          {"DC", T::Texto},
          {"DATAMOV", T::Data},
          {"VALOR", T::Valor},
          {"FORNECEDOR", T::Texto},
          {"DOC", T::Texto},
          {"VL_EMP", T::Valor},
          {"HISTORICO", T::Texto},
          {"RETENCAO", T::Texto},
          {"CHEQUE", T::Texto},
          {"SITCHEQUE", T::Texto},
          {"DTLIBERACAO", T::Data},
          {"TPPAGO", T::Texto},
          {"DATANF", T::Data},
          {"NUMERONF", T::Texto},
          {"SERIENF", T::Texto},
          {"PARCELA", T::Inteiro, 2},
          {"NEMP", T::Inteiro, 7},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"NEMP_RP", T::Inteiro, 7},
          {"ANO_RP", T::Texto},
          {"TPLANCAMENTO", T::Inteiro},
          {"COMPLEMENTO", T::Texto},
          {"CODRECEITA", T::Texto},
          {"VIBINSS", T::Valor},
          {"VIBIRRF", T::Valor},
          {"VIBRPPS", T::Valor},
          {"DOC_DEBAUT", T::Texto},
          {"ORIGINALRETIFIC", T::Inteiro},
          {"COMPETENCIA_REF", T::Texto},
          {"VL_PG_RPP", T::Valor},
          {"VL_PG_RPNP", T::Valor},
          {"ANO_REF_EXTRA", T::Texto},
          {"TIPO_LAN_REC", T::Inteiro},
          {"NOME_EMITENTE", T::Texto},
          {"ATRIBUTO_SF_DEB", T::Texto},
          {"ATRIBUTO_SF_CRED", T::Texto},
          {"FT_EXERCICIO", T::Inteiro},
          {"DETALHE_FT", T::Texto}}},
        {u"CONCILIACAO"_s,
         {{"CODIGO", T::Inteiro, 6},
          {"PCONTAS", T::Inteiro, 5},
          {"CHEQUE", T::Texto},
          {"DOCUMENTO", T::Texto},
          {"TIPO", T::Texto},
          {"DESCRICAO", T::Texto},
          {"DTCONCILIACAO", T::Data},
          {"VALOR", T::Valor},
          {"MMAA", T::Texto},
          {"OPERADOR", T::Texto},
          {"DATACAD", T::Data},
          {"DTDOCUMENTO", T::Data}}},
    };
}

QString semQuebras(QString texto)
{
    // A line break, CR LF or a lone CR or LF, is one blank.
    const auto quebra = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'|'; };
    if (std::none_of(texto.cbegin(), texto.cend(), quebra))
        return texto; // shared, not copied
    texto.replace(u"\r\n"_s, u" "_s);
    for (QChar& c : texto)
        if (quebra(c))
            c = u' ';
    return texto;
}

} // namespace

const std::vector<TabelaIntercambio>& tabelasIntercambio()
{
    static const std::vector<TabelaIntercambio> tabelas = montarTabelas();
    return tabelas;
}

const TabelaIntercambio& tabelaIntercambio(QStringView nome)
{
    for (const TabelaIntercambio& t : tabelasIntercambio())
        if (t.nome == nome)
            return t;
    throw std::out_of_range("tabela de intercâmbio desconhecida: " + nome.toString().toStdString());
}

QString nomeArquivoIntercambio(const QString& unidadeGestora, QStringView tabela, const QString& competencia)
{
    return unidadeGestora + tabela.toString() + competencia + u".txt"_s;
}

QString linhaArquivoIntercambio(const QString& pasta, const QString& unidadeGestora, const QString& tabela,
                                const QString& competencia, const QString& sufixo)
{
    return u"O arquivo "_s + QDir::toNativeSeparators(pasta) + u"\\"_s +
           nomeArquivoIntercambio(unidadeGestora, tabela, competencia) + sufixo;
}

namespace {

void acrescentarDigitos(std::string& destino, std::uint64_t n, int minimo)
{
    char digitos[20];
    int k = 0;
    do {
        digitos[k++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = k; i < minimo; ++i)
        destino += '0';
    while (k > 0)
        destino += digitos[--k];
}

// One field's bytes; a text field's Windows-1252 bytes once semQuebras has
// taken its breaks out.
void acrescentarCampo(std::string& destino, const db::Value& valor, const CampoIntercambio& campo)
{
    switch (campo.tipo) {
    case T::Texto: {
        const QString texto = semQuebras(valor.asString());
        for (const QChar c : texto)
            destino += byteWindows1252(c.unicode());
        return;
    }
    case T::Inteiro: {
        if (valor.isNull())
            return;
        const std::int64_t n = valor.asInteger();
        if (n < 0)
            destino += '-';
        acrescentarDigitos(destino, n < 0 ? -static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n),
                           campo.digitos);
        return;
    }
    case T::Data: {
        if (valor.isNull())
            return;
        const QDate d = valor.asDate();
        if (!d.isValid())
            return;
        if (d.year() < 1 || d.year() > 9999) {
            destino += d.toString(u"dd/MM/yyyy"_s).toStdString();
            return;
        }
        // Millions of dates per year: digits by hand, not a format parsed per call.
        acrescentarDigitos(destino, static_cast<std::uint64_t>(d.day()), 2);
        destino += '/';
        acrescentarDigitos(destino, static_cast<std::uint64_t>(d.month()), 2);
        destino += '/';
        acrescentarDigitos(destino, static_cast<std::uint64_t>(d.year()), 4);
        return;
    }
    case T::Valor: {
        // "#0.00" with a comma, half away from zero; a null is 0,00.
        const std::int64_t centavos = valor.isNull() ? 0 : valor.asCurrency().cents(Rounding::HalfAwayFromZero);
        if (centavos < 0)
            destino += '-';
        const std::uint64_t absoluto =
            centavos < 0 ? -static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
        acrescentarDigitos(destino, absoluto / 100, 1);
        destino += ',';
        acrescentarDigitos(destino, absoluto % 100, 2);
        return;
    }
    }
}

} // namespace

QString formatarCampoIntercambio(const db::Value& valor, const CampoIntercambio& campo)
{
    if (campo.tipo == T::Texto)
        return semQuebras(valor.asString());
    std::string bytes;
    acrescentarCampo(bytes, valor, campo);
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString linhaIntercambio(const TabelaIntercambio& tabela, const std::vector<db::Value>& valores)
{
    if (valores.size() != tabela.campos.size())
        throw std::invalid_argument("registro " + tabela.nome.toStdString() + " com número de campos errado");
    QString linha;
    linha.reserve(static_cast<qsizetype>(valores.size()) * 8);
    for (std::size_t i = 0; i < valores.size(); ++i) {
        linha += formatarCampoIntercambio(valores[i], tabela.campos[i]);
        linha += u'|';
    }
    return linha;
}

void acrescentarLinhaIntercambio(std::string& destino, const TabelaIntercambio& tabela,
                                 const std::vector<db::Value>& valores)
{
    if (valores.size() != tabela.campos.size())
        throw std::invalid_argument("registro " + tabela.nome.toStdString() + " com número de campos errado");
    for (std::size_t i = 0; i < valores.size(); ++i) {
        acrescentarCampo(destino, valores[i], tabela.campos[i]);
        destino += '|';
    }
    destino += "\r\n";
}

Currency lerValorIntercambio(QStringView texto)
{
    const auto recusar = [&texto](const QString& motivo) {
        return std::runtime_error(u"valor \"%1\" %2"_s.arg(texto, motivo).toStdString());
    };
    const bool negativo = texto.startsWith(u'-');
    const QStringView corpo = negativo ? texto.sliced(1) : texto;
    const qsizetype virgula = corpo.indexOf(u',');
    const QStringView inteiros = virgula < 0 ? corpo : corpo.first(virgula);
    const QStringView decimais = virgula < 0 ? QStringView() : corpo.sliced(virgula + 1);
    const auto digitos = [](QStringView s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (inteiros.isEmpty() || !digitos(inteiros) || !digitos(decimais) || (virgula >= 0 && decimais.isEmpty()))
        throw recusar(u"não é um valor no formato 0,00"_s);
    if (decimais.size() > 2)
        throw recusar(u"tem mais de duas casas decimais"_s);
    bool ok = false;
    const qint64 escalado = (inteiros.toString() + decimais.toString()).toLongLong(&ok);
    try {
        if (!ok)
            throw std::overflow_error("");
        const Currency c = Currency::fromScaled(escalado, static_cast<int>(decimais.size()));
        return negativo ? -c : c;
    } catch (const std::overflow_error&) {
        throw recusar(u"passa do maior valor aceito (922337203685477,58)"_s);
    }
}

LeitorLinhaIntercambio::LeitorLinhaIntercambio(QStringView linha) : linha_(linha)
{}

QString LeitorLinhaIntercambio::lerCampo()
{
    // Posicao stands on the previous field's "|" (or before the line): step
    // over it, then read up to the next "|" or the end of the line.
    const qsizetype inicio = posicao_;
    qsizetype fim = inicio;
    while (fim < linha_.size() && linha_[fim] != u'|')
        ++fim;
    posicao_ = fim + 1;
    return linha_.sliced(inicio, fim - inicio).toString();
}

int LeitorLinhaIntercambio::contarCampos(QStringView linha)
{
    const int separadores = static_cast<int>(linha.count(u'|'));
    return (linha.isEmpty() || linha.endsWith(u'|')) ? separadores : separadores + 1;
}

QStringList lerLinhaIntercambio(const TabelaIntercambio& tabela, QStringView linha)
{
    if (linha.endsWith(u'\n'))
        linha.chop(1);
    if (linha.endsWith(u'\r'))
        linha.chop(1);
    const int campos = LeitorLinhaIntercambio::contarCampos(linha);
    if (campos != static_cast<int>(tabela.campos.size()))
        throw std::runtime_error(u"Linha do arquivo %1 com %2 campos; o registro tem %3."_s.arg(tabela.nome)
                                     .arg(campos)
                                     .arg(tabela.campos.size())
                                     .toStdString());
    LeitorLinhaIntercambio leitor(linha);
    QStringList valores;
    valores.reserve(campos);
    for (int i = 0; i < campos; ++i)
        valores << leitor.lerCampo();
    return valores;
}

ConjuntoArquivosIntercambio::ConjuntoArquivosIntercambio(QString pasta)
    : pasta_(std::move(pasta)), conjunto_(pasta_, QStringLiteral("INTERCAMBIO"))
{
    if (conjunto_.interrompido())
        ui().warning(kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(pasta_)), kCaptionSistema);
}

ConjuntoArquivosIntercambio::~ConjuntoArquivosIntercambio()
{
    fechar();
}

void ConjuntoArquivosIntercambio::fechar()
{
    for (Arquivo& a : arquivos_) {
        if (a.fp)
            std::fclose(a.fp);
        a.fp = nullptr;
    }
}

int ConjuntoArquivosIntercambio::criar(const QString& nomeArquivo)
{
    Arquivo a;
    a.final = QDir(pasta_).filePath(nomeArquivo);
    a.temporario = conjunto_.temporario(nomeArquivo);
    // A year's movements: readable by their owner only, as every other data
    // file the program writes (the mode is set while the file is empty, and
    // the rename keeps it).
    if (prepararArquivoDados(a.temporario))
        a.fp = std::fopen(QFile::encodeName(a.temporario).constData(), "wb");
    if (!a.fp)
        throw FalhaArquivo(u"Não foi possível criar o arquivo %1."_s.arg(a.final));
    arquivos_.push_back(std::move(a));
    return static_cast<int>(arquivos_.size()) - 1;
}

void ConjuntoArquivosIntercambio::escrever(int arquivo, const QString& linha)
{
    QByteArray bytes = bytesWindows1252(linha);
    bytes += "\r\n";
    gravar(arquivos_.at(static_cast<std::size_t>(arquivo)), bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void ConjuntoArquivosIntercambio::escrever(int arquivo, const TabelaIntercambio& tabela,
                                           const std::vector<db::Value>& valores)
{
    linha_.clear();
    acrescentarLinhaIntercambio(linha_, tabela, valores);
    gravar(arquivos_.at(static_cast<std::size_t>(arquivo)), linha_.data(), linha_.size());
}

void ConjuntoArquivosIntercambio::gravar(Arquivo& a, const char* bytes, std::size_t n)
{
    if (std::fwrite(bytes, 1, n, a.fp) != n)
        throw FalhaArquivo(u"Falha ao gravar o arquivo %1."_s.arg(a.final));
}

void ConjuntoArquivosIntercambio::concluir()
{
    for (Arquivo& a : arquivos_) {
        const bool ok = std::fflush(a.fp) == 0 && std::ferror(a.fp) == 0;
        const bool fechou = std::fclose(a.fp) == 0;
        a.fp = nullptr;
        if (!ok || !fechou)
            throw FalhaArquivo(u"Falha ao gravar o arquivo %1."_s.arg(a.final));
    }
    // Every file is complete on disk before the first one takes its final
    // name.
    conjunto_.concluir();
}

} // namespace tavrin::intercambio
