// The export of a competência over the small generated year, with the edge
// rows the file format must carry (a two-line history, an accented text, a
// "|" inside a field, amounts with one and no decimals, a negative amount,
// nulls).
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "PastaArquivosTeste.h"
#include "core/ArquivoTexto.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

// Returns a file's bytes as they lie on disk. It is opened without the text flag, so each CR LF
// pair arrives whole and the tests can check line ends, byte counts and hashes on exactly what the
// export wrote.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each record's expected line, built by SQL of this test from the field
// list of its layout (order, kinds, widths typed here) over the rows its
// selection takes: text as stored with line breaks and "|" as blanks,
// integers zero-padded to their digits, dates dd/MM/yyyy, amounts "#0.00"
// with a comma (a null as 0,00), each field followed by "|".
QString expressaoCampoRegistro(const QString& campo)
{
    // The field comes in with its alias in front, so "R.NEMP:i7" splits into the column "R.NEMP"
    // and the kind "i7". A field with no colon leaves the kind empty, which means text.
    const QStringList partes = campo.split(u':');
    const QString c = partes.front();
    const QString tipo = partes.size() > 1 ? partes[1] : QString();
    // The CR LF pair is replaced before the single CR and LF, so one line break turns into one
    // blank; the other way round it would leave two. "São João\r\nparcela|2" becomes "São João
    // parcela 2". A null text gives an empty field.
    if (tipo.isEmpty())
        return u"coalesce(replace(replace(replace(replace(%1, ascii_char(13) || ascii_char(10), ' '), "
               u"ascii_char(13), ' '), ascii_char(10), ' '), '|', ' '), '')"_s.arg(c);
    // Matches only the bare "i", written without padding. "i7" and the like fail this test and the
    // ones below it, and fall to the last return.
    if (tipo == u"i")
        return u"coalesce(cast(%1 as varchar(20)), '')"_s.arg(c);
    // Day and month are padded apart, so 2 March 2021 gives "02/03/2021". With a null date the
    // whole concatenation is null, and the coalesce turns it into an empty field.
    if (tipo == u"d")
        return u"coalesce(lpad(extract(day from %1), 2, '0') || '/' || lpad(extract(month from %1), 2, '0') || '/' "
               u"|| extract(year from %1), '')"_s.arg(c);
    // The cast to two decimals gives every amount the same shape before the point becomes a comma:
    // 1234.5 gives "1234,50", 12 gives "12,00" and -0.5 gives "-0,50". The inner coalesce makes a
    // null zero first.
    if (tipo == u"v")
        return u"replace(cast(cast(coalesce(%1, 0) as numeric(18, 2)) as varchar(30)), '.', ',')"_s.arg(c);
    // Differs from "v" only in where the coalesce stands: here it is outermost, so a null stays
    // null through the casts and ends as an empty field instead of "0,00".
    if (tipo == u"n")
        return u"coalesce(replace(cast(cast(%1 as numeric(18, 2)) as varchar(30)), '.', ','), '')"_s.arg(c);
    // What follows the "i" is the width: "i7" pads 42 to "0000042". An unknown kind letter would
    // also land here, so a new kind needs its own test above this line.
    return u"coalesce(lpad(%1, %2, '0'), '')"_s.arg(c, tipo.mid(1)); // "iN": N digits
}

// One file of the export as this test expects it. The field list is typed by hand, not taken from
// the exporter's tables, so that a field missing or out of place there shows up as a difference.
struct RegistroEsperado {
    // The middle part of the file name: "DECRETO" stands for 201001DECRETO032021.txt in March. It
    // is not always the table's name, as LEI is read from TBLEIS.
    QString arquivo;
    // "NOME" text, "NOME:i" integer, "NOME:iN" N digits, "NOME:d" date, "NOME:v" amount (0,00 when null),
    // "NOME:n" amount (empty when null)
    QString campos;
    // May leave out ":c" for a table carried whole in every month, such as TBRECIBO; the
    // competência is then not bound.
    QString origem; // from ... where ..., the alias "R" for the record's own row
};

// The records of a normal export of the competência :c, in the layouts'
// field order.
const std::vector<RegistroEsperado>& registrosEsperados()
{
    // Selects the rows that the month's "E" and "X" decrees refer to: %1 is the table, %2 its key
    // and %3 the decree's column, so LEI becomes "join TBLEIS R on R.NUMERO = D.LEI". There is no
    // distinct, so a law named by two such decrees is expected on two lines.
    const QString porDecreto =
        u"from TBDECRETO D join %1 R on R.%2 = D.%3 where D.MMAA = :c and D.TIPO in ('E', 'X')"_s;
    // Built on the first call and shared after that. The order of the entries does not matter to
    // the test, which opens each file by its name, but the order of the fields inside an entry
    // does.
    static const std::vector<RegistroEsperado> r = {
        {u"DECRETO"_s,
         u"NUMERO ANO ORGAO FUNCAO SUBFUNCAO PROGRAMA ACAO NDESP FONTE DATA:d TIPO VALOR:v VALOR_SF:v VALOR_EA:v "
         u"VALOR_AD:v VALOR_OC:v MMAA OPERADOR DATACAD:d LEI"_s,
         u"from TBDECRETO R where R.MMAA = :c"_s},
        {u"ORGAO"_s, u"CODIGO DESCR RESPONSAVEL CPF TIPOATO CONTATO DATACAD:d OPERADOR PODER GRUPO_CONT:i AUTARQUIA"_s,
         porDecreto.arg(u"TBORGAO"_s, u"CODIGO"_s, u"ORGAO"_s)},
        {u"PROGRAMA"_s, u"CODIGO DESCR PUB_ALVO DATACAD:d OPERADOR OBJMILENIO:i TIPO:i"_s,
         porDecreto.arg(u"TBPROGRAMA"_s, u"CODIGO"_s, u"PROGRAMA"_s)},
        {u"ACAO"_s, u"CODIGO DESCR MEDIDA TIPO PRODUTO DATACAD:d OPERADOR DESCRICAOMETA"_s,
         porDecreto.arg(u"TBACAO"_s, u"CODIGO"_s, u"ACAO"_s)},
        {u"LEI"_s, u"NUMERO DATA:d DESCRICAO OPERADOR DATACAD:d TIPO:i VALOR:v PERCENTUAL:v"_s,
         porDecreto.arg(u"TBLEIS"_s, u"NUMERO"_s, u"LEI"_s)},
        // One line per "E" or "X" decree and one per reallocation.
        {u"LOADESPESA"_s,
         u"CONTROLE ORGAO FUNCAO SUBFUNCAO PROGRAMA ACAO NDESP FONTE VL_PROPOSTA:v VL_LEIATUAL:v OV FS DATALAN:d "
         u"VL_SUP:v VL_ANU:v VL_ESP:v VL_EXT:v OPERADOR DATACAD:d ANOLOA SEQUENCIA:i6"_s,
         u"from (select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from TBDECRETO where MMAA = :c and "
         u"TIPO in ('E', 'X') union all select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from "
         u"TBREMANEJAMENTO where MMAA = :c) D join TBLOADESPESAS R on R.ORGAO = D.ORGAO and R.FUNCAO = D.FUNCAO and "
         u"R.SUBFUNCAO = D.SUBFUNCAO and R.PROGRAMA = D.PROGRAMA and R.ACAO = D.ACAO and R.NDESP = D.NDESP and "
         u"R.FONTE = D.FONTE and R.ANOLOA = substring(cast(:c as varchar(6)) from 3 for 4)"_s},
        {u"REMANEJAMENTO"_s,
         u"CODIGO:i6 TIPO ORGAO FUNCAO SUBFUNCAO PROGRAMA ACAO NDESP FONTE ANO VALOR:v DATA:d MMAA OPERADOR "
         u"DATACAD:d OFICIO"_s,
         u"from TBREMANEJAMENTO R where R.MMAA = :c"_s},
        {u"LICITACAO"_s,
         u"NUMERO DESCRICAO TIPOLICI DTHOMOLOG:d QTPROPOSTAS:i OBJETOLICI:i VALOR:v MMAA OPERADOR DATACAD:d "
         u"UND_GESTORA RECIBO_TCE"_s,
         u"from TBLICITACAO R where R.MMAA = :c"_s},
        {u"FORNECLICITACAO"_s, u"NUMERO TIPOLICI FORNECEDOR VALOR:v UND_GESTORA DATA:d VALOR_ANO_ANTERIOR:v"_s,
         u"from TBLICIFORNEC R join TBLICITACAO L on L.NUMERO = R.NUMERO and L.TIPOLICI = R.TIPOLICI and "
         u"L.UND_GESTORA = R.UND_GESTORA where L.MMAA = :c"_s},
        {u"ADITIVOLICITACAO"_s, u"NUMERO LICITACAO TIPOLICI UND_GESTORA FORNECEDOR DATA:d VALOR:v OPERADOR DATACAD:d"_s,
         u"from TBADITIVOLICI R"_s},
        {u"DIVIDACONSOLIDADA"_s,
         u"ID_DIVIDA:i4 NUMERO DATA:d ANO ORIGEM TIPO:i DESCRICAO VALOR_PRINCIPAL:v VALOR_ENTE:v VALOR_SEGURADO:v "
         u"VALOR_ACRESCIMOS:v VALOR_CANCELADO:v INDICE_ATUALIZACAO:v NUMERO_PARCELAS:i DIA_VENCIMENTO:i "
         u"CONTABIL_PCASP FORNECEDOR UND_GESTORA"_s,
         u"from TBDIVIDACONSOLIDADA R"_s},
        {u"OBRAS"_s,
         u"NUMERO DESCRICAO LOCALIZACAO TIPO CATEGORIA FONTEREC SITUACAO PRAZOCONC DTCADASTRO:d DTINICIO:d "
         u"DTFINAL:d DTRECEB:d VLEMPANT:v VLPAGANT:v INCORPORA GERAR_INFO MMAA OPERADOR DATACAD:d VLORCADO:v "
         u"UND_GESTORA"_s,
         u"from TBOBRA R where R.MMAA = :c"_s},
        {u"BENS"_s,
         u"CODIGO:i5 DESCRICAO LOTACAO DTAQUISICAO:d TIPO INCORPORA MMAA PCONTAS:i5 VALOR:v OPERADOR DATACAD:d "
         u"NTOMB CONTABIL_PCASP"_s,
         u"from TBBENS R where R.MMAA = :c"_s},
        {u"FORNECEDOR"_s,
         u"CODIGO:i5 NOME RUA NUMERO BAIRRO CIDADE UF CEP TELEFONE FAX EMAIL TIPOCREDOR CPFCNPJ INSCMUN INSCEST "
         u"BANCO AGENCIA CONTA CTPS SERIE PISPASEP CBO CATEGORIA MOVIMENTO MMAA OPERADOR DATACAD:d"_s,
         u"from TBFORNEC R where R.CPFCNPJ in (select FORNECEDOR from TBEMPENHO where MMAA = :c) or R.CPFCNPJ in "
         u"(select FORNECEDOR from TBCAIXA where MMAA = :c)"_s},
        {u"RECIBO"_s, u"CPFCNPJ HISTORICO VALOR:v VLISS:v VLIRRF:v VLINSS:v VLPREVPROP:v VLOUTROS:v"_s,
         u"from TBRECIBO R"_s},
        // Registered after the month's first day, strictly.
        {u"TIPO_SERVICO"_s, u"CODIGO:i4 DESCRICAO DATACAD:d OPERADOR"_s,
         u"from TBTPSERVICODESP R where R.DATACAD > cast(substring(cast(:c as varchar(6)) from 3 for 4) || '-' || "
         u"substring(cast(:c as varchar(6)) from 1 for 2) || '-01' as date)"_s},
        {u"EMPENHO"_s,
         u"NEMP:i7 DATA:d FORNECEDOR ORGAO FUNCAO SUBFUNCAO PROGRAMA ACAO NDESP FONTE SUBELEMENTO TPEMPENHO "
         u"TPCREDOR:i TPMETA TPSERVICO:i4 VALOR:v VL_SDFICHA:v NUMEROLICI TPLICI OBRA NUMEROOBRA BENS NUMEROBENS:i5 "
         u"HISTORICO PROCESSO MMAAFOLHA MMAA ANOLOA OPERADOR DATACAD:d COMP_HISTORICO UND_GESTORA_LICI CONVENIO "
         u"NOME_EMITENTE DIVIDACONSOLIDADA:i SUBELEMENTO_STN DETALHE_FT"_s,
         u"from TBEMPENHO R where R.MMAA = :c"_s},
        {u"ESTORNOEMP"_s,
         u"CODIGO:i7 EMPENHO:i7 ORGAO ANO DATA:d VALOR:v MOTIVO LIQUIDADO MMAA OPERADOR DATACAD:d NOME_EMITENTE "
         u"TIPO_MOTIVO:i"_s,
         u"from TBESTORNOEMP R where R.MMAA = :c"_s},
        {u"GRUPOFOLHA"_s, u"CODIGO DESCRICAO MMAA UND_GESTORA"_s, u"from TBGRUPOFOLHA R where R.MMAA = :c"_s},
        {u"LIQUIDACAO"_s,
         u"CODIGO:i7 EMPENHO:i7 PARCELA:i ANO DATA:d VALOR:v DATANF:d NUMERONF SERIENF ORGAO MMAA OPERADOR "
         u"DATACAD:d GRUPOFOLHA TIPO_NF:i CHAVE_NFE VALOR_NF:v"_s,
         u"from TBLIQUIDACAO R where R.MMAA = :c"_s},
        {u"ESTORNOLIQUIDACAO"_s,
         u"CODIGO:i EMPENHO:i7 ORGAO LIQUIDACAO:i7 PARCELA:i DATA:d VALOR:v MMAA MOTIVO OPERADOR DATACAD:d"_s,
         u"from TBESTORNOLIQ R where R.MMAA = :c"_s},
        {u"RESTOSAPG"_s,
         u"NEMP:i7 ANO ORGAO FUNCAO SUBFUNCAO PROGRAMA ACAO NDESP FONTE SUBELEMENTO DATA:d FORNECEDOR HISTORICO "
         u"TPCRED NUMEROOBRA TPMETA NUMEROLICI DATACAD:d OPERADOR TPEMPENHO MMAA VALOR_EMP:v VALOR_EMP_EXERC_ANT:v "
         u"VALOR_PG_ANT:v VALOR_PG_EXERC_ANT:v VALOR_LIQ_ANT:v VALOR_LIQ_EXERC_ANT:v VALOR_CANC_ANT:v "
         u"VALOR_CANC_EXERC_ANT:v VALOR_RP_P:v VALOR_RP_NP:v DIVIDACONSOLIDADA:i SUBELEMENTO_STN DETALHE_FT "
         u"INSC_SEM_DISPONIB"_s,
         u"from TBRESTOSAPG R where R.MMAA = :c"_s},
        {u"LIQUIDACAORP"_s,
         u"CODIGO:i7 PARCELA:i EMPENHO:i7 ANO DATA:d VALOR:v DATANF:d NUMERONF SERIENF MMAA OPERADOR DATACAD:d "
         u"TIPO_NF:i CHAVE_NFE VALOR_NF:v"_s,
         u"from TBLIQUIDACAO_RP R where R.MMAA = :c"_s},
        {u"CANCELRESTOS"_s,
         u"NUMERO_EST:i6 NEMP:i7 ANO ORGAO DATA:d VALOR:v LIQUIDADO HISTORICO MMAA DATACAD:d OPERADOR"_s,
         u"from TBCANCEL_RESTOS R where R.MMAA = :c"_s},
        {u"CONTABIL"_s, u"CODCONTA DESCRICAO DESCFUNCAO ACEITALAN MMAA NS OPERADOR DATACAD:d TIPOCONTA TSC"_s,
         u"from TBCONTABIL R where R.MMAA = :c"_s},
        {u"CONTABILRPPS"_s, u"CODCONTA DESCRICAO DESCFUNCAO ACEITALAN MMAA NS OPERADOR DATACAD:d TIPOCONTA TSC"_s,
         u"from TBCONTABILRPPS R where R.MMAA = :c"_s},
        {u"PCONTAS"_s,
         u"CODIGO:i5 CODCONTA DESCRICAO ACEITALAN TPESPECIAL:i EXTRAORC:i RPEXERCICIO BANCO AGENCIA CONTA NS CA "
         u"SAGRESREC SAGRESDESP TIPOCONTA TRANSFERENCIA:i OPERADOR DATACAD:d MMAA NREC RETENCAO FUNCAO "
         u"GRUPO_CONTA:i CODCONTARPPS UG_SAGRES CONTABIL_PCASP GRUPOPCASP TIPO_RETENCAO:i COD_EXERCANT:i5 TIPO_CC:i"_s,
         u"from TBPCONTAS R where R.MMAA = :c"_s},
        {u"FONTE_CONTA"_s, u"PCONTAS:i5 TPPAGO ATIVA"_s, u"from TBTPPAGO R"_s},
        {u"RECEITA_CONTA"_s, u"CONTA:i5 RECEITA ANO UND_GESTORA"_s, u"from TBRECEITACONTA R"_s},
        {u"CAIXA"_s,
         u"CODIGO:i6 CHAVE:i5 CODCONTA:i5 RD:i OE:i DC DATAMOV:d VALOR:v FORNECEDOR DOC VL_EMP:n HISTORICO RETENCAO "
         u"CHEQUE SITCHEQUE DTLIBERACAO:d TPPAGO DATANF:d NUMERONF SERIENF PARCELA:i2 NEMP:i7 MMAA OPERADOR "
         u"DATACAD:d NEMP_RP:i7 ANO_RP TPLANCAMENTO:i COMPLEMENTO CODRECEITA VIBINSS:n VIBIRRF:n VIBRPPS:n "
         u"DOC_DEBAUT ORIGINALRETIFIC:i COMPETENCIA_REF VL_PG_RPP:n VL_PG_RPNP:n ANO_REF_EXTRA TIPO_LAN_REC:i "
         u"NOME_EMITENTE ATRIBUTO_SF_DEB ATRIBUTO_SF_CRED FT_EXERCICIO:i DETALHE_FT"_s,
         u"from TBCAIXA R where R.MMAA = :c"_s},
        {u"CONCILIACAO"_s,
         u"CODIGO:i6 PCONTAS:i5 CHEQUE DOCUMENTO TIPO DESCRICAO DTCONCILIACAO:d VALOR:v MMAA OPERADOR DATACAD:d "
         u"DTDOCUMENTO:d"_s,
         u"from TBCONCILIACAO R where R.MMAA = :c"_s},
    };
    // A table added to the exchange needs an entry here too: the test that walks this list first
    // requires it to be as long as tabelasIntercambio().
    return r;
}

// The expected lines of one record over the database, sorted (rows the
// selection orders alike may come in either order).
QStringList linhasEsperadasRegistro(db::Database& banco, const RegistroEsperado& r, const QString& competencia)
{
    // Each column gets the prefix "R." because several selections join a second table with columns
    // of the same name, such as TIPO in both the decree and the action; without it the SQL would
    // be ambiguous.
    QStringList expressoes;
    for (const QString& campo : r.campos.split(u' ', Qt::SkipEmptyParts))
        expressoes << expressaoCampoRegistro(u"R."_s + campo);
    db::Query q(banco);
    q.setSql(u"select "_s + expressoes.join(u", "_s) + u" "_s + r.origem);
    if (r.origem.contains(u":c"_s))
        q.bind(u"c"_s, competencia);
    q.open();
    QStringList linhas;
    for (const auto& linha : q.rows()) {
        // The separator closes every field, the last one included, so a line holds as many "|" as
        // the record has fields. The texts need no cleaning here, since the SQL has already turned
        // their own "|" into blanks.
        QString texto;
        for (const db::Value& campo : linha)
            texto += campo.asString() + u'|';
        linhas << texto;
    }
    linhas.sort();
    return linhas;
}

// One generated year serves all the tests of the suite, which differ only in the folder they
// export to and the options they give. The tests must leave the database as SetUpTestSuite made
// it, because the order they run in would otherwise change their results.
class ExportacaoIntercambio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        banco_ = std::make_unique<db::Database>();
        test::abrirAnoGerado(*banco_, pasta_->filePath(u"ano-intercambio.fdb"_s),
                             gerador::ParametrosGeracao::pequeno(1));
        // The edge row of the receipts. It leaves out VLINSS, VLPREVPROP and VLOUTROS, which must
        // come out as "0,00", and gives amounts with one decimal, with none and below zero. The
        // history goes in as a parameter because it carries a real line break.
        banco_->execute(u"insert into TBRECIBO (CPFCNPJ, HISTORICO, VALOR, VLISS, VLIRRF) values "
                        u"('00000000000191', :h, 1234.5, -0.5, 12)"_s,
                        {{u"h"_s, u"São João\r\nparcela|2"_s}});
        // March also gets a row of each table the generated year leaves
        // empty: an "E" decree (with its organ, programme, action, law and
        // appropriation), a service type, a payroll group, a pension-plan
        // account and a reconciliation item.
        for (const char16_t* sql :
             {u"insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
              u"TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) select first 1 "
              u"'0901', ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, 'E', VALOR, VALOR_SF, "
              u"VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR from TBDECRETO where MMAA = '032021'",
              u"insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) "
              u"values (77, 'Limpeza urbana', '2021-03-02', '00000000191')",
              u"insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) "
              u"values ('FOLHA03', 'Folha de março', '201001', '032021')",
              u"insert into TBCONTABILRPPS (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, ACEITALAN, "
              u"DESCFUNCAO, OPERADOR) select first 1 CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, '032021', "
              u"ACEITALAN, DESCFUNCAO, OPERADOR from TBCONTABIL",
              u"insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, VALOR, MMAA, DATACAD, "
              u"OPERADOR, DTDOCUMENTO) select 1, min(CODIGO), 'D', 'Tarifa bancária', '2021-03-31', -12.5, '032021', "
              u"'2021-03-31', '00000000191', '2021-03-30' from TBPCONTAS"})
            banco_->execute(QString::fromUtf16(sql));
    }
    static void TearDownTestSuite()
    {
        // The database goes first: its file lies inside the temporary folder, which is deleted
        // when pasta_ is reset.
        banco_.reset();
        pasta_.reset();
    }

    // Exports March 2021 of unit 201001 into the folder and returns the log lines in the order
    // they were sent. When the export throws, the exception passes through and neither the log nor
    // `passos` reaches the caller.
    static QStringList exportar(const QString& pasta, bool incorporacao, int* passos = nullptr)
    {
        QStringList log;
        const int n = exportarCompetencia(*banco_, {pasta, u"032021"_s, u"201001"_s, incorporacao},
                                          {[&](const QString& l) { log << l; }, {}});
        if (passos)
            *passos = n;
        return log;
    }
    // Reads an exported file back through the product's own line reader, so the tests can address
    // fields by position in the layout of `tabela`. The piece after the final line feed is empty
    // and skipped, so an empty file gives no rows at all.
    static std::vector<QStringList> linhas(const QString& arquivo, QStringView tabela)
    {
        std::vector<QStringList> r;
        const QByteArray bytes = conteudo(arquivo);
        for (const QByteArray& l : bytes.split('\n'))
            if (!l.isEmpty())
                r.push_back(lerLinhaIntercambio(tabelaIntercambio(tabela), textoWindows1252(l)));
        return r;
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline std::unique_ptr<db::Database> banco_;
};

// Checks one normal export from the outside in: which files exist, what the record says of them,
// the shape of each line, the permissions, some contents and lastly the log. The assertions on
// counts and names stop the test early, since the later steps read those files.
TEST_F(ExportacaoIntercambio, WritesTheThirtyOneFilesWithTheirRecordsAndWhatItWrote)
{
    test::PastaArquivosTeste pasta(u"interchange"_s, u"competencia"_s);
    int passos = 0;
    const QStringList log = exportar(pasta.caminho(), false, &passos);
    EXPECT_EQ(passos, 11);
    // The thirty-one, the links the records cannot carry, and the record.
    const QStringList nomes = QDir(pasta.caminho()).entryList(QDir::Files | QDir::Hidden);
    // 33 is the 31 tables plus VINCULOS and CONFERENCIA. Hidden files are listed as well, so a
    // partial file left behind under its dotted name would raise the count.
    ASSERT_EQ(nomes.size(), 33) << nomes.join(u' ').toStdString();
    ASSERT_TRUE(nomes.contains(u"201001VINCULOS032021.txt"_s));
    // The record of the export: each file's lines, bytes and SHA-256, as
    // counted here from the files themselves, then the count of files.
    QStringList registro;
    // Only lines that end in CR LF are taken. A line of the record without its CR would be dropped
    // here and show up as a wrong count just below.
    for (QByteArray l : conteudo(pasta.arquivo(u"201001CONFERENCIA032021.txt"_s)).split('\n'))
        if (!l.isEmpty() && l.endsWith('\r'))
            registro << QString::fromLatin1(l.chopped(1));
    // 32 files with a line each, plus the closing "FIM" line. The record counts the 31 tables and
    // the links file but not itself, hence the 32 in "FIM|32|".
    ASSERT_EQ(registro.size(), 33) << registro.join(u'\n').toStdString();
    EXPECT_EQ(registro.last(), u"FIM|32|"_s);
    int linhasTotais = 0;
    for (const TabelaIntercambio& t : tabelasIntercambio()) {
        const QString nome = u"201001"_s + t.nome + u"032021.txt"_s;
        ASSERT_TRUE(nomes.contains(nome)) << nome.toStdString();
        const QByteArray bytes = conteudo(pasta.arquivo(nome));
        // The expected entry is name, lines, bytes and hash, each closed by "|". Counting line
        // feeds gives the number of records because every record ends in one; an empty file is
        // therefore recorded with 0 lines and 0 bytes.
        EXPECT_TRUE(registro.contains(
            u"%1|%2|%3|%4|"_s.arg(nome)
                .arg(bytes.count('\n'))
                .arg(bytes.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))))
            << nome.toStdString();
        for (const QByteArray& l : bytes.split('\n')) {
            if (l.isEmpty())
                continue;
            ++linhasTotais;
            // The split took away only the line feed, so the CR is still there. Together the three
            // checks catch a "|" or a line break left inside a text: the first would add a
            // separator, the second would cut the record or leave a second CR.
            EXPECT_TRUE(l.endsWith("|\r")) << nome.toStdString();
            EXPECT_EQ(l.count('|'), static_cast<qsizetype>(t.campos.size())) << nome.toStdString();
            EXPECT_EQ(l.count('\r'), 1) << nome.toStdString();
        }
        // Looks at the end of the whole file, which the loop cannot do: after the split, a last
        // record without its line feed looks the same as one that has it.
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("|\r\n")) << nome.toStdString();
    }
    // Guards the loops above, which would pass without checking anything if the files were all
    // empty.
    EXPECT_GT(linhasTotais, 50);
    // They hold the body's movements: nobody outside its owner (and the
    // folder's group, where the folder is shared) reads them.
    for (const QString& nome : nomes)
        EXPECT_EQ(QFile::permissions(pasta.arquivo(nome)) & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup),
                  QFile::Permissions())
            << nome.toStdString();
    // The month's commitments are there, numbered on seven digits.
    const auto empenhos = linhas(pasta.arquivo(u"201001EMPENHO032021.txt"_s), u"EMPENHO");
    ASSERT_FALSE(empenhos.empty());
    for (const QStringList& e : empenhos) {
        // Field 0 is NEMP, of seven digits, and field 26 is MMAA, counting from zero along the
        // EMPENHO layout.
        EXPECT_EQ(e[0].size(), 7);
        EXPECT_EQ(e[26], u"032021"_s);
    }

    // The edge row: one line, Windows-1252, separators replaced, amounts.
    const QByteArray recibo = conteudo(pasta.arquivo(u"201001RECIBO032021.txt"_s));
    // The bytes are compared undecoded: \xE3 is "ã" in Windows-1252, where UTF-8 would need two
    // bytes. The line break and the "|" of the stored history have each become one blank.
    EXPECT_TRUE(
        recibo.contains(QByteArray("00000000000191|S\xE3o Jo\xE3o parcela 2|1234,50|-0,50|12,00|0,00|0,00|0,00|\r\n")))
        << recibo.toStdString();

    // The log: a title block, one line per reported file, in order.
    EXPECT_EQ(log.mid(0, 5),
              (QStringList{QString(32, u'_'), {}, u"       EXPORTANDO DECRETOS      "_s, QString(32, u'_'), {}}));
    // The file by its whole path, in this system's separators ("/" here).
    EXPECT_EQ(log[5], u"O arquivo "_s + pasta.caminho() + u"/201001DECRETO032021.txt foi gerado com sucesso!"_s);
    // Cuts the path out of the message, 10 characters of "O arquivo " in front and 24 of " foi
    // gerado com sucesso!" behind, to prove that the logged path opens a real file. A change of
    // the wording needs both numbers changed.
    EXPECT_TRUE(QFile::exists(log[5].mid(10).chopped(24))) << log[5].toStdString();
    EXPECT_EQ(log.filter(u"foi gerado com sucesso!"_s).size(), 30); // ADITIVOLICITACAO is not reported
}

// Every month of the year exported; each of the 31 records must match, line
// for line, what the test's own SQL builds from the layout's field list, and
// each must have shown at least one line in some month.
TEST_F(ExportacaoIntercambio, EveryRecordIsItsRowInTheLayoutsFieldOrderAndFormats)
{
    ASSERT_EQ(registrosEsperados().size(), tabelasIntercambio().size());
    std::map<QString, int> linhasVistas;
    // The month matters even for rows without one. The service type registered on 2021-03-02 is
    // expected in January, February and March, whose first days come before it, and no longer from
    // April on.
    for (int mes = 1; mes <= 12; ++mes) {
        // Two digits of month and then the year, so 3 gives "032021".
        const QString comp = u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s;
        SCOPED_TRACE(comp.toStdString());
        // A new folder for each month, removed at the end of the turn, so no file of an earlier
        // month can be read by mistake.
        QTemporaryDir pasta;
        ASSERT_EQ(
            exportarCompetencia(*banco_, {pasta.path(), comp, u"201001"_s, false}, {[](const QString&) {}, {}, {}}),
            11);
        for (const RegistroEsperado& r : registrosEsperados()) {
            SCOPED_TRACE(r.arquivo.toStdString());
            QStringList linhas;
            for (QByteArray l : conteudo(pasta.filePath(u"201001"_s + r.arquivo + comp + u".txt"_s)).split('\n')) {
                if (l.isEmpty())
                    continue;
                EXPECT_TRUE(l.endsWith('\r'));
                // Drops the CR, since the expected lines end at their last "|". Both sides are
                // then decoded text, sorted the same way, and duplicates still count because the
                // lists are compared whole.
                l.chop(1);
                linhas << textoWindows1252(l);
            }
            linhas.sort();
            EXPECT_EQ(linhas, linhasEsperadasRegistro(*banco_, r, comp));
            linhasVistas[r.arquivo] += static_cast<int>(linhas.size());
        }
    }
    // A record that was empty in all twelve months would have matched an empty expectation each
    // time and proved nothing. The rows inserted in SetUpTestSuite are there to fill the tables
    // the generated year leaves empty.
    for (const RegistroEsperado& r : registrosEsperados())
        EXPECT_GT(linhasVistas[r.arquivo], 0) << r.arquivo.toStdString();
}

// Runs the same month with and without the option and compares the two folders, so that rows taken
// from earlier months show as a difference from the normal export.
TEST_F(ExportacaoIntercambio, IncorporationTakesEveryRowUpToTheCompetencia)
{
    QTemporaryDir normal, incorporacao;
    exportar(normal.path(), false);
    exportar(incorporacao.path(), true);
    const auto n = [&](const QTemporaryDir& d, QStringView t) {
        return linhas(d.filePath(u"201001"_s + t.toString() + u"032021.txt"_s), t);
    };
    const auto empenhos = n(incorporacao, u"EMPENHO");
    EXPECT_GT(empenhos.size(), n(normal, u"EMPENHO").size());
    for (const QStringList& e : empenhos) {
        // The month is the first two characters of MMAA, and two-digit months compare correctly as
        // text: "01" and "03" pass, "04" fails. The year is not compared, so this relies on the
        // database holding one year.
        EXPECT_LE(e[26].left(2), u"03"_s);
        EXPECT_EQ(e[17], QString()); // the procurement's number and type go empty
        EXPECT_EQ(e[18], QString());
    }
    for (const QStringList& c : n(incorporacao, u"CAIXA")) {
        // Field 22 of CAIXA is MMAA. Rows of month "00" must stay out although they sort before
        // "03", so the upper limit alone would let them through.
        EXPECT_NE(c[22].left(2), u"00"_s);
        EXPECT_LE(c[22].left(2), u"03"_s);
    }
    // No procurement of the year has month "000000" or before.
    EXPECT_TRUE(n(incorporacao, u"LICITACAO").empty());
    EXPECT_TRUE(n(incorporacao, u"FORNECLICITACAO").empty());
    // The tables carried whole are the same with or without the option.
    for (QStringView t : {u"ADITIVOLICITACAO", u"DIVIDACONSOLIDADA", u"RECIBO", u"FONTE_CONTA", u"RECEITA_CONTA"})
        EXPECT_EQ(n(incorporacao, t), n(normal, t)) << t.toString().toStdString();
    // Being equal in both exports does not prove that a table is complete; the count in the
    // database does, for RECIBO.
    EXPECT_EQ(n(incorporacao, u"RECIBO").size(),
              static_cast<std::size_t>(banco_->value(u"select count(*) from TBRECIBO"_s).asInteger()));
}

// Makes a second export fail halfway over a finished one, and then compares the folder with what
// it held before, by names and by bytes.
TEST_F(ExportacaoIntercambio, FailedRunKeepsThePreviousFilesWhole)
{
    QTemporaryDir pasta;
    exportar(pasta.path(), false);
    QDir dir(pasta.path());
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(nomes.size(), 33);
    std::map<QString, QByteArray> antes;
    for (const QString& n : nomes)
        antes[n] = conteudo(dir.filePath(n));
    // The twentieth file created (LIQUIDACAO) cannot be created.
    const QString bloqueio = u".201001LIQUIDACAO032021.txt.INTERCAMBIO.parcial"_s;
    // A folder under the partial file's name makes creating that file fail whatever rights the
    // user has, which a permission change would not do for an administrator.
    ASSERT_TRUE(dir.mkdir(bloqueio));
    // The second run uses the incorporation option on purpose. It would write other contents, such
    // as more commitments, so a file replaced too early differs from its saved bytes; a repeat of
    // the same export could hide it.
    EXPECT_THROW(exportar(pasta.path(), true), FalhaArquivo);
    // Taken away before the folder is listed, because the listing below includes hidden entries
    // and folders and would count it.
    dir.rmdir(bloqueio);
    // Must equal the first list exactly, so neither a leftover partial file nor a new folder may
    // remain from the failed run.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), nomes);
    for (const QString& n : nomes)
        EXPECT_EQ(conteudo(dir.filePath(n)), antes[n]) << n.toStdString();
}

// A folder that does not exist is reported in the log, not thrown: every step is still gone
// through, and each leaves its own error.
TEST_F(ExportacaoIntercambio, MissingFolderLogsEveryStepAndWritesNothing)
{
    // Starts at -1 so that the 0 checked below can only have come from the export.
    int passos = -1;
    const QStringList log = exportar(u"/nao/existe/pasta"_s, false, &passos);
    EXPECT_EQ(passos, 0);
    EXPECT_EQ(log.count(kPastaInvalida), 11);
    // Each step's own error must appear exactly once, which shows that the 11 messages come from
    // different steps and not from one repeated.
    for (const PassoExportacao& p : passosExportacao())
        EXPECT_EQ(log.count(p.erro), 1) << p.erro.toStdString();
    const qsizetype i = log.indexOf(kPastaInvalida);
    // The block of the first step: the folder message, an empty line, that step's error and
    // another empty line.
    EXPECT_EQ(log.mid(i, 4), (QStringList{kPastaInvalida, {}, passosExportacao()[0].erro, {}}));
    EXPECT_TRUE(log.filter(u"foi gerado"_s).isEmpty());
}

} // namespace
