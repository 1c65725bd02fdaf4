/*
 * Finds the caption to show for a database column from its name alone. rotuloColuna puts the name
 * in upper case and tries three steps in order: the whole name in a fixed table, then a leading
 * kind such as DATA or VL_ followed by the caption of the rest, and last the name's own words
 * capitalised. The second step calls rotuloColuna again, so the rest of a name passes through the
 * same steps. The table is built once and then read without changes. colunaDeDocumento stands
 * apart from this path and tests the name for the letters of a document.
 */
#include "kit/RotulosColunas.h"

#include <QHash>
#include <QStringList>

namespace tavrin {

namespace {

// Returns a reference to one constant table, built at the first call; C++ makes that first
// construction safe between threads. As each call gives the same object, an iterator from one call
// may be compared with the end taken from another, which rotuloColuna relies on.
const QHash<QString, QString>& rotulosConhecidos()
{
    // Keys must be in upper case without surrounding blanks, because rotuloColuna searches for the
    // name in that form and another spelling would never be found. A key listed twice keeps its
    // last caption. Captions may repeat (NEMP and EMPENHO both read "Empenho"), so a caption
    // cannot be turned back into a column name. An entry also acts on longer names that end in it
    // after a known prefix: with FORNECEDOR listed, VL_FORNECEDOR reads "Valor Fornecedor". Adding
    // or changing a key can therefore alter the captions of columns that are not listed here.
    static const QHash<QString, QString> r{
        {QStringLiteral("CODIGO"), QStringLiteral("Código")},
        {QStringLiteral("NOME"), QStringLiteral("Nome")},
        {QStringLiteral("DESCR"), QStringLiteral("Descrição")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
        {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
        {QStringLiteral("CPFCNPJ"), QStringLiteral("CPF/CNPJ")},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
        {QStringLiteral("CPF"), QStringLiteral("CPF")},
        {QStringLiteral("DATA"), QStringLiteral("Data")},
        {QStringLiteral("DATACAD"), QStringLiteral("Data de Cadastro")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor")},
        {QStringLiteral("NUMERO"), QStringLiteral("Número")},
        {QStringLiteral("ORGAO"), QStringLiteral("Orgão")},
        {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")},
        {QStringLiteral("FUNCAO"), QStringLiteral("Função")},
        {QStringLiteral("SUBFUNCAO"), QStringLiteral("Subfunção")},
        {QStringLiteral("PROGRAMA"), QStringLiteral("Programa")},
        {QStringLiteral("ACAO"), QStringLiteral("Ação")},
        {QStringLiteral("NDESP"), QStringLiteral("Natureza da Despesa")},
        {QStringLiteral("FONTE"), QStringLiteral("Fonte")},
        {QStringLiteral("UND_GESTORA"), QStringLiteral("Unidade Gestora")},
        {QStringLiteral("RAZSOC"), QStringLiteral("Razão Social")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("Fornecedor")},
        {QStringLiteral("CREDOR"), QStringLiteral("Credor")},
        {QStringLiteral("NEMP"), QStringLiteral("Empenho")},
        {QStringLiteral("EMPENHO"), QStringLiteral("Empenho")},
        {QStringLiteral("MMAA"), QStringLiteral("Competência")},
        {QStringLiteral("OPERADOR"), QStringLiteral("Operador")},
        {QStringLiteral("ANO"), QStringLiteral("Ano")},
        {QStringLiteral("MES"), QStringLiteral("Mês")},
        {QStringLiteral("SALDO"), QStringLiteral("Saldo")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
        {QStringLiteral("CONTA"), QStringLiteral("Conta")},
        {QStringLiteral("BANCO"), QStringLiteral("Banco")},
        {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
        {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
        {QStringLiteral("UF"), QStringLiteral("UF")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},
        {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
        {QStringLiteral("OBS"), QStringLiteral("Observação")},
        {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
        {QStringLiteral("RECEITA"), QStringLiteral("Receita")},
        {QStringLiteral("NREC"), QStringLiteral("Receita")},
        {QStringLiteral("TIPOCREDOR"), QStringLiteral("1-Fis / 2-Jur")},
        {QStringLiteral("PISPASEP"), QStringLiteral("PIS/PASEP")},
        {QStringLiteral("CONTABIL_PCASP"), QStringLiteral("Contábil PCASP")},
        {QStringLiteral("GRUPOPCASP"), QStringLiteral("Grupo PCASP")},
        {QStringLiteral("CODCONTA"), QStringLiteral("Conta Contábil")},
        {QStringLiteral("EXTRAORC"), QStringLiteral("Extraorçamentária")},
        {QStringLiteral("RPEXERCICIO"), QStringLiteral("R.P. do Exercício")},
        {QStringLiteral("ACEITALAN"), QStringLiteral("Aceita Lançamento")},
        {QStringLiteral("CPFRESP"), QStringLiteral("CPF do Responsável")},
        {QStringLiteral("NOMERESUMIDO"), QStringLiteral("Nome Resumido")},
        // The columns of the grid consultations and of the cash and journal rows.
        {QStringLiteral("TPEMPENHO"), QStringLiteral("Tipo do Empenho")},
        {QStringLiteral("SUBELEMENTO"), QStringLiteral("Sub-Elemento")},
        {QStringLiteral("SUBELEMENTO_STN"), QStringLiteral("SE STN")},
        {QStringLiteral("DETALHE_FT"), QStringLiteral("Detalhe da fonte")},
        {QStringLiteral("TPSERVICO"), QStringLiteral("Tipo de Serviço")},
        {QStringLiteral("TPMETA"), QStringLiteral("Tipo de Meta")},
        {QStringLiteral("TPLICI"), QStringLiteral("Modalidade")},
        {QStringLiteral("NUMEROLICI"), QStringLiteral("Licitação")},
        {QStringLiteral("UND_GESTORA_LICI"), QStringLiteral("Unid. Gest. Licitação")},
        {QStringLiteral("TIPO_MOTIVO"), QStringLiteral("Tipo Motivo")},
        {QStringLiteral("DIVIDACONSOLIDADA"), QStringLiteral("Dívida Consolidada")},
        {QStringLiteral("VL_EMP"), QStringLiteral("Valor Empenho")},
        {QStringLiteral("VL_ANUEMP"), QStringLiteral("Valor Anulado")},
        {QStringLiteral("VL_LIQ"), QStringLiteral("Valor Liquidado")},
        {QStringLiteral("VL_ESTLIQ"), QStringLiteral("Estorno de Liquidação")},
        {QStringLiteral("VL_PAG"), QStringLiteral("Valor Pago")},
        {QStringLiteral("VL_ESTPAG"), QStringLiteral("Estorno de Pagamento")},
        {QStringLiteral("VL_LIQUIDO"), QStringLiteral("Valor Líquido")},
        {QStringLiteral("VL_LEIATUAL"), QStringLiteral("Valor Lei Atual")},
        {QStringLiteral("PARCELA"), QStringLiteral("Parcela")},
        {QStringLiteral("DATAMOV"), QStringLiteral("Data")},
        {QStringLiteral("DOC_DEBAUT"), QStringLiteral("Doc. Deb.Aut.")},
        {QStringLiteral("TIPO_LAN"), QStringLiteral("Tipo Lançamento")},
        {QStringLiteral("TPLANCAMENTO"), QStringLiteral("Tipo Lançamento")},
        {QStringLiteral("NUMERONF"), QStringLiteral("Número NF")},
        {QStringLiteral("SERIENF"), QStringLiteral("Série NF")},
        {QStringLiteral("DATANF"), QStringLiteral("Data NF")},
        {QStringLiteral("CODRECEITA"), QStringLiteral("Receita")},
        {QStringLiteral("TPPAGO"), QStringLiteral("Fonte")},
        {QStringLiteral("TIPO_LAN_REC"), QStringLiteral("Tipo Lançam.")},
        {QStringLiteral("RETENCAO"), QStringLiteral("Retenção")},
        {QStringLiteral("CHAVE"), QStringLiteral("Contra Part.")},
        {QStringLiteral("VLRECEITA"), QStringLiteral("Valor Receita")},
        {QStringLiteral("VLESTRECEITA"), QStringLiteral("Estorno Receita")},
        {QStringLiteral("VLDEDUCAO"), QStringLiteral("Valor Dedução")},
        {QStringLiteral("VLESTDEDUCAO"), QStringLiteral("Estorno Dedução")},
        {QStringLiteral("VLDESPESA"), QStringLiteral("Valor Despesa")},
        {QStringLiteral("VLESTDESPESA"), QStringLiteral("Estorno Despesa")},
        {QStringLiteral("CONTABIL"), QStringLiteral("Cód. Contábil")},
        {QStringLiteral("DC"), QStringLiteral("1-Deb./2-Créd.")},
        {QStringLiteral("TPMOVIMENTO"), QStringLiteral("Tipo Mov.")},
        {QStringLiteral("EXTRA"), QStringLiteral("Mov. Extra (1-Sim/2-Não)")},
        {QStringLiteral("PCONTAS"), QStringLiteral("Cód. PContas")},
        {QStringLiteral("PCONTAS_EXTRA"), QStringLiteral("Cód. PContas Extra")},
        {QStringLiteral("REFERENCIA"), QStringLiteral("Referência")},
        {QStringLiteral("DIARIO_FIN"), QStringLiteral("Diário Financeiro")},
        {QStringLiteral("CLASSIFIC_DO"), QStringLiteral("Classificação")},
        {QStringLiteral("MSC_PO"), QStringLiteral("MSC PO")},
        {QStringLiteral("MSC_FP"), QStringLiteral("MSC FP")},
        {QStringLiteral("MSC_DC"), QStringLiteral("MSC DC")},
        {QStringLiteral("MSC_FR"), QStringLiteral("MSC FR")},
        {QStringLiteral("MSC_CF"), QStringLiteral("MSC CF")},
        {QStringLiteral("CRED_SUP"), QStringLiteral("Créd. Suplementar")},
        {QStringLiteral("CRED_ESP"), QStringLiteral("Créd. Especial")},
        {QStringLiteral("CRED_EXT"), QStringLiteral("Créd. Extra")},
        {QStringLiteral("CRED_SUP_REMAN"), QStringLiteral("Créd. Adicional Reman.")},
        {QStringLiteral("CRED_ANU"), QStringLiteral("Créd. Anulado")},
        {QStringLiteral("CRED_ANU_REMAN"), QStringLiteral("Anulação por Reman.")},
        {QStringLiteral("VALOR_SF"), QStringLiteral("Valor por Superáviti R$")},
        {QStringLiteral("VALOR_EA"), QStringLiteral("Valor por Execesso R$")},
        {QStringLiteral("VALOR_AD"), QStringLiteral("Valor porAnulação R$")},
        {QStringLiteral("VALOR_OC"), QStringLiteral("Valor por Op. Crédito R$")},
        {QStringLiteral("LEI"), QStringLiteral("Lei")},
        {QStringLiteral("VL_RP"), QStringLiteral("Valor RP")},
        {QStringLiteral("VALOR_RP_P"), QStringLiteral("Valor Inscr. RP Processado")},
        {QStringLiteral("VALOR_RP_NP"), QStringLiteral("Valor Inscr. RP Não Processado")},
        // The register's own list calls it "Insc. sem Disponibilidade".
        {QStringLiteral("INSC_SEM_DISPONIB"), QStringLiteral("RPNP Insc. sem Disponibilidade")},
        {QStringLiteral("VL_RP_CANCELAMENTO"), QStringLiteral("Valor Cancelado")},
        {QStringLiteral("VL_RP_LIQUIDACAO"), QStringLiteral("Valor Liquidado RP")},
        {QStringLiteral("VL_PAG_RP_PROCESSADO"), QStringLiteral("Pagamento RP Processado")},
        {QStringLiteral("VL_PAG_RP_NPROCESSADO"), QStringLiteral("Pagamento RP Não Processado")},
        {QStringLiteral("VL_EST_PAG_RP_PROCESSADO"), QStringLiteral("Est. Pagamento RP Processado")},
        {QStringLiteral("VL_EST_PAG_RP_NPROCESSADO"), QStringLiteral("Est. Pagamento RP Não Processado")},
        {QStringLiteral("CONTROLE"), QStringLiteral("Controle")},
        {QStringLiteral("CONTACREDITO"), QStringLiteral("Conta Crédito")},
        {QStringLiteral("DESCCREDITO"), QStringLiteral("Descrição Crédito")},
        {QStringLiteral("AGENCIACREDITO"), QStringLiteral("Agência Crédito")},
        {QStringLiteral("CONTACREDITO_1"), QStringLiteral("Conta Bancária Crédito")},
        {QStringLiteral("CONTABILCREDITO"), QStringLiteral("Contábil PCASP Crédito")},
        {QStringLiteral("CONTADEBITO"), QStringLiteral("Conta Débito")},
        {QStringLiteral("DEBITO"), QStringLiteral("Descrição Débito")},
        {QStringLiteral("COMPETENCIA"), QStringLiteral("Competência")},
        {QStringLiteral("GRUPOFOLHA"), QStringLiteral("Agrupamento da Folha")},
    };
    return r;
}

// "MM_DATABASE" -> "Mm Database".
QString tituloDoNome(const QString& nome)
{
    // Starts empty and stays so for an empty name or one made of underscores alone; the caption is
    // then an empty text.
    QStringList palavras;
    // Skipping empty parts keeps doubled, leading or trailing underscores from producing extra
    // blanks: "_COD__ITEM" gives "Cod Item". Everything after the first letter goes to lower case,
    // so initials lose their capitals here ("MSC_XY" gives "Msc Xy") and need a table entry to
    // keep them. Words that run together without an underscore stay one word, and no accent is
    // added.
    for (const QString& p : nome.split(u'_', Qt::SkipEmptyParts))
        palavras << p.left(1).toUpper() + p.mid(1).toLower();
    return palavras.join(u' ');
}

} // namespace

// Recursive, and sure to end: each call passes on a name shorter by at least the length of the
// prefix. "DATA_VALOR_EMP" is not in the table, so DATA comes off and VALOR_EMP goes in; VALOR
// comes off and EMP goes in; EMP has neither entry nor prefix and becomes "Emp". On the way back
// the pieces join into "Data Valor Emp".
QString rotuloColuna(const QString& coluna)
{
    // Brings the name to the form of the table's keys and of the prefixes below, so " nome " and
    // "NOME" get the same caption. The steps that follow work on this form, not on the name as
    // received.
    const QString nome = coluna.trimmed().toUpper();
    // The whole name must be tried before the prefixes, or the listed captions of names that begin
    // with one would be lost: DATACAD would read "Data Cad" instead of "Data de Cadastro", and
    // VL_LIQ "Valor Liq" instead of "Valor Liquidado". The search ignores partial matches.
    if (const auto i = rotulosConhecidos().constFind(nome); i != rotulosConhecidos().cend())
        return *i;
    // "DATA_PAGAMENTO", "DATAPAG", "VALOR_EMP", "VL_PAGO": the kind first, then the rest of the name.
    for (const auto& [prefixo, rotulo] : {std::pair{QStringLiteral("DATA"), QStringLiteral("Data")},
                                          std::pair{QStringLiteral("VALOR"), QStringLiteral("Valor")},
                                          std::pair{QStringLiteral("VL_"), QStringLiteral("Valor")}}) {
        // The size test asks for something after the prefix, so "VL_" alone passes on to the last
        // step and reads "Vl". DATA and VALOR need no underscore after them, which is what lets
        // DATAPAG split into "Data Pag"; a name that merely begins with those letters splits too,
        // unless the table lists it whole. The third prefix includes its underscore, so "VLTOTAL"
        // does not match it and reads "Vltotal".
        if (nome.startsWith(prefixo) && nome.size() > prefixo.size()) {
            QString resto = nome.mid(prefixo.size());
            // Drops the separators left in front, so DATA_PAGAMENTO and DATAPAGAMENTO leave the
            // same rest. Without this, "_NUMERO" would miss its entry in the table and come out as
            // "Numero", without the accent.
            while (resto.startsWith(u'_'))
                resto.remove(0, 1);
            // A name such as "DATA__" has nothing left after its underscores. It then goes on
            // through the loop without another match and ends as "Data" in the last step, which
            // avoids a caption with a blank at its end. Otherwise the rest gets its own caption,
            // from the table when it is listed: "DATA_SITUACAO" gives "Data Situação".
            if (!resto.isEmpty())
                return rotulo + u' ' + rotuloColuna(resto);
        }
    }
    // Reached when neither the table nor a prefix gave a caption, so an unknown column still shows
    // a readable title: "COD_ITEM" gives "Cod Item".
    return tituloDoNome(nome);
}

bool colunaDeDocumento(const QString& coluna)
{
    // Upper case makes the test below independent of how the query spells the column. Blanks need
    // no trimming, since the letters are searched for anywhere in the name.
    const QString nome = coluna.toUpper();
    // Looks at the name alone, never at the data. CPFCNPJ, CPFRESP and a longer name such as
    // "NR_CNPJ_FILIAL" all count, while a document kept under a name without these letters, such
    // as DOCUMENTO, does not. An empty name gives false.
    return nome.contains(QLatin1String("CPF")) || nome.contains(QLatin1String("CNPJ"));
}

} // namespace tavrin
