/*
 * Prints treasury movements, one per page, from one select and one page layout. A SelecaoCaixa
 * value picks the rows through condicaoSelecao() and the family member through guiaDaSelecao();
 * the member is a DeclaracaoGuia, a set of row functions built once and shared by the reports that
 * use it. The GuiaTesouraria constructor lays out the bands from top to bottom without reading a
 * movement, and the stored functions read row() as the pages print. reportStart() settles what
 * depends on the loaded rows: the receipt, and the title of a run with no movement.
 */
#include "reports/documentos/GuiaTesouraria.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "report/Voucher.h"
#include "reports/documentos/PaginaDocumento.h"

namespace tavrin {

using namespace report;

namespace {

// One statement for every guide: the movement, its creditor and accounts,
// and the value blocks of the commitment and of the restos a pagar, each
// counting the payments up to the movement's own instalment (a guide
// printed again later shows the situation of its instalment). A run of a
// whole month reads every block in this one statement. Each sum is keyed by
// a column that is null on receipts and transfers, and the engine answers
// "= null" by walking every null entry of the foreign-key index; the case
// guards skip the sum on those rows so a month's batch stays linear.
const QString kSqlCaixa = QStringLiteral(R"(
select c.CODIGO, c.ID, c.DOC, c.ESTORNO_ID, c.CHAVE, c.CODCONTA, c.TPLANCAMENTO, c.CODRECEITA, c.DATAMOV, c.VALOR,
       c.VL_EMP, c.FORNECEDOR, c.RD, c.OE, c.HISTORICO, c.RETENCAO, c.CHEQUE, c.DOC_DEBAUT, c.TPPAGO, c.PARCELA,
       c.NEMP, c.NEMP_RP, c.ANO_RP, c.MMAA, c.TIPO_LAN_REC, c.NOME_EMITENTE, c.VL_PG_RPP, c.VL_PG_RPNP,
       f.CPFCNPJ, f.NOME,
       k.CONTA CONTA_CHAVE, k.DESCRICAO DESCR_CHAVE,
       b.CONTA CONTA_CODCONTA, b.DESCRICAO DESCR_CODCONTA,
       (select first 1 r.DESCR from TBRECEITA r where r.CODIGO = c.CODRECEITA and r.VERSAO = :versaoReceita)
           DESCR_RECEITA,
       e.ORGAO, e.ACAO, e.NDESP, e.VALOR VALOR_EMPENHO,
       case when c.NEMP is null then 0 else
         (select coalesce(sum(x.VALOR), 0) from TBESTORNOEMP x where x.EMPENHO = c.NEMP and x.MMAA <= :mmaa)
       end ANULADO,
       case when c.NEMP is null then 0 else
         (select coalesce(sum(p.VL_EMP), 0) from TBCAIXA p
           where p.NEMP = c.NEMP and p.RD = 2 and p.OE = 1 and p.PARCELA <= c.PARCELA and p.TPLANCAMENTO = 1)
       end PAGO,
       case when c.NEMP is null then 0 else
         (select coalesce(sum(p.VL_EMP), 0) from TBCAIXA p
           where p.NEMP = c.NEMP and p.RD = 2 and p.OE = 1 and p.PARCELA <= c.PARCELA and p.TPLANCAMENTO <> 1)
       end ESTORNADO,
       case when c.NEMP_RP is null or c.ANO_RP is null then null else
         (select coalesce(rp.VALOR_RP_P, 0) + coalesce(rp.VALOR_RP_NP, 0) from TBRESTOSAPG rp
           where rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP)
       end VALOR_RP,
       case when c.NEMP_RP is null or c.ANO_RP is null then 0 else
         (select coalesce(sum(p.VL_EMP), 0) from TBCAIXA p
           where p.NEMP_RP = c.NEMP_RP and p.ANO_RP = c.ANO_RP and p.RD = 2 and p.OE = 2 and p.PARCELA <= c.PARCELA
             and p.TPLANCAMENTO = 1)
       end PAGO_RP,
       case when c.NEMP_RP is null or c.ANO_RP is null then 0 else
         (select coalesce(sum(p.VL_EMP), 0) from TBCAIXA p
           where p.NEMP_RP = c.NEMP_RP and p.ANO_RP = c.ANO_RP and p.RD = 2 and p.OE = 2 and p.PARCELA <= c.PARCELA
             and p.TPLANCAMENTO <> 1)
       end ESTORNADO_RP
  from TBCAIXA c
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  left join TBPCONTAS k on k.CODIGO = c.CHAVE
  left join TBPCONTAS b on b.CODIGO = c.CODCONTA
  left join TBEMPENHO e on e.NEMP = c.NEMP
 where %1
 order by c.DATAMOV, c.CODIGO, c.ID)");

// Fills the %1 of kSqlCaixa, where TBCAIXA goes by the alias c. The selections overlap:
// DespesaRestos is the part of DespesaExtra with a NEMP_RP. DespesaOrcamentaria asks for a
// commitment, so an RD 2, OE 1 row with a null NEMP is left out.
QString condicaoSelecao(SelecaoCaixa s)
{
    switch (s) {
    case SelecaoCaixa::ReceitaOrcamentaria:
        return QStringLiteral("c.RD = 1 and c.OE = 1");
    case SelecaoCaixa::ReceitaExtra:
        return QStringLiteral("c.RD = 1 and c.OE = 2");
    case SelecaoCaixa::DespesaOrcamentaria:
        return QStringLiteral("c.RD = 2 and c.OE = 1 and c.NEMP is not null");
    case SelecaoCaixa::DespesaExtra:
        return QStringLiteral("c.RD = 2 and c.OE = 2");
    case SelecaoCaixa::DespesaRestos:
        return QStringLiteral("c.RD = 2 and c.OE = 2 and c.NEMP_RP is not null");
    case SelecaoCaixa::Transferencia:
        return QStringLiteral("c.OE = 3");
    case SelecaoCaixa::LancamentoContabil:
        return QStringLiteral("c.RD = 4");
    }
    // A value outside the enum selects no row. An empty text here would break the where clause,
    // because the callers join their own conditions to it with "and".
    return QStringLiteral("1 = 0");
}

// Completes a statement made from kSqlCaixa by binding the two markers held by the fixed text. The
// caller must have set the text and bound its own markers first. The rows are copied to memory
// because the caller's query is a local object that ends before they are printed.
std::shared_ptr<MemoryRowSource> abrirComVersaoReceita(db::Query& q)
{
    // versaoReceita picks the edition of the revenue table that DESCR_RECEITA is read from. mmaa
    // limits ANULADO to cancellations whose MMAA does not exceed the working competência, so that
    // figure follows the context and not the movement's date.
    q.bind({{QStringLiteral("versaoReceita"), ctx().VersaoReceita.toInt()},
            {QStringLiteral("mmaa"), ctx().CompetenciaAtual}});
    q.open();
    return copyRows(q);
}

QString dinheiro(const Row& r, const QString& coluna)
{
    return r.currency(coluna).format(u"#,##0.00");
}

// Turns a column name and a mask into a function that formats the column of whichever row it
// receives. The lambda keeps its own QString copies, since it runs long after this call has
// returned.
TextoGuia coluna(const char* nome, const char* mascara = "")
{
    const QString c = QString::fromLatin1(nome), m = QString::fromLatin1(mascara);
    return [c, m](const Row& r) { return formatValue(r[c], m).trimmed(); };
}

// Lets a constant caption go wherever a computed text is expected. The row is ignored, so the
// result is the same on an empty Row. The bytes are decoded as UTF-8 because the captions hold
// accented letters, which fromLatin1 would garble.
TextoGuia fixo(const char* texto)
{
    const QString t = QString::fromUtf8(texto);
    return [t](const Row&) { return t; };
}

// The single test for a reversal on the page; titles, declarations and entry types branch on it in
// the members that tell the two apart.
bool estorno(const Row& r)
{
    return r.integer(QStringLiteral("TPLANCAMENTO")) == 2;
}

// "00060 - CONTA - DESCRIÇÃO" of the account in CHAVE or CODCONTA.
TextoGuia conta(const char* codigo, const char* sufixo, bool comConta = true)
{
    // The suffix completes the select's aliases: conta("CHAVE", "CHAVE") reads CHAVE, CONTA_CHAVE
    // and DESCR_CHAVE. A new suffix therefore needs a matching pair of aliases in kSqlCaixa. With
    // comConta false the middle part is dropped, leaving code and description.
    const QString c = QString::fromLatin1(codigo), s = QString::fromLatin1(sufixo);
    return [c, s, comConta](const Row& r) {
        QStringList partes{CompletarZeros(r.integer(c), 5)};
        if (comConta)
            partes << r.text(QStringLiteral("CONTA_") + s).trimmed();
        partes << r.text(QStringLiteral("DESCR_") + s).trimmed();
        return partes.join(QStringLiteral(" - "));
    };
}

// The suffix is decided for each row and not when the declaration is built, because one run can
// mix entries and reversals. base is held by value, as the returned function outlives the
// parameter.
TextoGuia tituloComEstorno(TextoGuia base)
{
    return [base](const Row& r) { return base(r) + (estorno(r) ? QStringLiteral(" - ESTORNO") : QString()); };
}

// Stays a plain UTF-8 array so that it can go through fixo() as well as fromUtf8(). It ends in "R$
// " because montarValorEParte() appends the amount directly.
const char* const kPagar = "        Pela presente Guia de Despesa declara-se que fica autorizado, a Tesouraria desta "
                           "Entidade, a pagar ao credor acima citado, a importância de R$ ";

std::pair<QString, TextoGuia> cab(const char* legenda, TextoGuia valor)
{
    return {QString::fromUtf8(legenda), std::move(valor)};
}

// Finds the column once, then stops at the first row with RD 2. A run with no rows, or with
// revenue rows alone, gives false.
bool temDespesa(const RowSource& rows)
{
    const int rd = rows.columnIndex(QStringLiteral("RD"));
    for (int i = 0; i < rows.rowCount(); ++i)
        if (rows.value(i, rd).asInt() == 2)
            return true;
    return false;
}

// Revenue guide with no value block and no receipt: bloco keeps its default and recibo stays
// empty, which reportStart() reads as "never".
DeclaracaoGuia receitaOrcamentaria()
{
    DeclaracaoGuia d;
    d.classe = QStringLiteral("TQrEmi_GuiaReceitaOrcamentaria");
    d.titulo = tituloComEstorno(fixo("GUIA DE RECEITA ORÇAMENTÁRIA"));
    d.cabecalho = {cab("Cont. Financeiro:", coluna("CODIGO", "000000")), cab("Data do Movimento:", coluna("DATAMOV"))};
    d.colunaValor = QStringLiteral("VALOR");
    d.legendaParte = fixo("Contribuinte");
    d.declaracao = [](const Row& r) {
        return estorno(r) ? QStringLiteral("        Declara-se que foi estornado ao contribuinte acima citado, dos "
                                           "cofres desta entidade, a importância de R$: ")
                          : QStringLiteral("        Declara-se que o contribuinte acima citado recolheu aos cofres "
                                           "desta entidade a importância de R$: ");
    };
    d.contas = {{fixo("Código da Receita"),
                 [](const Row& r) {
                     return r.text(QStringLiteral("CODRECEITA")).trimmed() + QStringLiteral(" - ") +
                            r.text(QStringLiteral("DESCR_RECEITA")).trimmed();
                 }},
                {fixo("C/C de Recolhimento"), conta("CODCONTA", "CODCONTA")}};
    // The code comes from the row's TIPO_LAN_REC, while the reversal mark comes from TPLANCAMENTO;
    // the two are independent columns joined in one text.
    d.tipoLancamento = [](const Row& r) {
        return tipoLancamentoReceita(int(r.integer(QStringLiteral("TIPO_LAN_REC"))), estorno(r));
    };
    // ctx() is read inside the lambda, at print time. The declaration is built only once, so a
    // competência captured here would stay fixed after the working period changes.
    d.extras = {{fixo("Retenção"), [](const Row& r) { return linhaRetencao(r, ctx().CompetenciaAtual); }}};
    return d;
}

// Serves both extra-budget selections with one declaration. The local receita test is copied into
// each lambda, so captions and texts are chosen row by row and the lambdas do not depend on this
// function's frame.
DeclaracaoGuia extraOrcamentaria()
{
    DeclaracaoGuia d;
    d.classe = QStringLiteral("TQrEmi_GuiaReceitaDespesaExtraOrcamentaria");
    auto receita = [](const Row& r) { return r.integer(QStringLiteral("RD")) == 1; };
    d.titulo = tituloComEstorno([receita](const Row& r) {
        return receita(r) ? QStringLiteral("GUIA DE RECEITA EXTRAORÇAMENTÁRIA")
                          : QStringLiteral("GUIA DE DESPESA EXTRAORÇAMENTÁRIA");
    });
    d.cabecalho = {cab("Identificador:", coluna("ID")), cab("Código da Guia:", coluna("DOC")),
                   cab("Data do Movimento:", coluna("DATAMOV"))};
    d.colunaValor = QStringLiteral("VALOR");
    d.legendaParte = [receita](const Row& r) {
        return receita(r) ? QStringLiteral("Contribuinte") : QStringLiteral("Favorecido:");
    };
    d.declaracao = [receita](const Row& r) {
        if (receita(r))
            return estorno(r) ? QStringLiteral("        Declara-se que foi estornado ao contribuinte acima citado, "
                                               "dos cofres desta entidade, a importância de R$ ")
                              : QStringLiteral("        Declara-se que o contribuinte acima citado recolheu aos "
                                               "cofres desta entidade a importância de R$ ");
        return estorno(r) ? QStringLiteral("        Pela presente Guia de Despesa declara-se que fica autorizado, a "
                                           "Tesouraria desta Entidade, a estornar ao credor acima citado, a "
                                           "importância de R$ ")
                          : QString::fromUtf8(kPagar);
    };
    // The caption switches with the row, but both kinds read the account from CHAVE and print it
    // without its account number.
    d.contas = {{[receita](const Row& r) {
                     return receita(r) ? QStringLiteral("Cód. Receita Extra") : QStringLiteral("Cód. Despesa Extra");
                 },
                 conta("CHAVE", "CHAVE", false)},
                {fixo("C/C de Recolhimento"), conta("CODCONTA", "CODCONTA")}};
    d.tipoLancamento = [receita](const Row& r) {
        if (receita(r))
            return estorno(r) ? QStringLiteral("2 - ESTORNO DE LANÇAMENTO")
                              : QStringLiteral("1 - LANÇAMENTO DE RECEITA EXTRA");
        return estorno(r) ? QStringLiteral("2 - ESTORNO DE DESPESA EXTRA") : QStringLiteral("1 - DESPESA EXTRA");
    };
    // Both lines take their place on every page of this guide. When a movement has nothing to say,
    // the functions return empty text and the space remains, so the layout below does not shift
    // between pages.
    d.extras = {
        {fixo("Identif. da guia estornada:"), coluna("ESTORNO_ID")},
        {[receita](const Row& r) {
             if (receita(r))
                 return QStringLiteral("Retenção");
             // Must test the same condition as the text function below; otherwise a caption could
             // print without its text, or a text without its caption.
             return r.isNull(QStringLiteral("NEMP")) ? QString() : QStringLiteral("Inform. Adicional");
         },
         [receita](const Row& r) {
             if (receita(r))
                 return linhaRetencao(r, ctx().CompetenciaAtual);
             if (r.isNull(QStringLiteral("NEMP")))
                 return QString();
             // The commitment's year is taken from the working competência: mid(2, 4) of "032024"
             // gives "2024", so commitment 57 prints as 57/2024.
             return QStringLiteral("Pagamento da Retenção do EMPENHO ") +
                    QString::number(r.integer(QStringLiteral("NEMP"))) + QStringLiteral("/") +
                    ctx().CompetenciaAtual.mid(2, 4);
         }},
    };
    // The receipt belongs to the expense guides: it prints when the run holds one.
    d.recibo = temDespesa;
    return d;
}

// The only member that states the gross VL_EMP in its declaration. The net VALOR and the
// difference between them, the retention, appear in the Empenho block further down.
DeclaracaoGuia despesaOrcamentaria()
{
    DeclaracaoGuia d;
    d.classe = QStringLiteral("TQrEmi_GuiaDespesaOrcamentaria");
    d.titulo = tituloComEstorno(fixo("GUIA DE DESPESA ORÇAMENTÁRIA"));
    // Five entries, so montarCabecalho() spreads them over two rows. The year is cut from the
    // movement's own MMAA and not from the working context.
    d.cabecalho = {cab("Controle Financeiro:", coluna("CODIGO", "000000")),
                   cab("Data do Movimento:", coluna("DATAMOV")), cab("Nº Empenho:", coluna("NEMP", "0000000")),
                   cab("Ano:", [](const Row& r) { return r.text(QStringLiteral("MMAA")).mid(2, 4); }),
                   cab("Parcela:", coluna("PARCELA", "00"))};
    d.colunaValor = QStringLiteral("VL_EMP");
    d.legendaParte = fixo("Favorecido:");
    d.declaracao = [](const Row& r) {
        return estorno(r) ? QStringLiteral("        Pela presente Guia de Despesa declara-se que fica autorizado, a "
                                           "Tesouraria desta Entidade, estornar o pagamento do credor acima citado, "
                                           "na importância de R$ ")
                          : QString::fromUtf8(kPagar);
    };
    d.contas = {{fixo("Cód. Despesa"), conta("CHAVE", "CHAVE", false)},
                {fixo("C/C de Recolhimento"), conta("CODCONTA", "CODCONTA")}};
    d.tipoLancamento = [](const Row& r) {
        return estorno(r) ? QStringLiteral("2 - ESTORNO DE DESPESA") : QStringLiteral("1 - DESPESA");
    };
    d.extras = {{fixo("Órgao/Ação/Nat. Despesa:"), [](const Row& r) {
                     return r.text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                            r.text(QStringLiteral("ACAO")).trimmed() + QStringLiteral(" - ") +
                            r.text(QStringLiteral("NDESP")).trimmed();
                 }}};
    d.bloco = DeclaracaoGuia::Bloco::Empenho;
    // True for whatever rows are loaded; the test for an empty run is made by reportStart().
    d.recibo = [](const RowSource&) { return true; };
    return d;
}

// Differs from the budget expense in three ways: the commitment is identified by NEMP_RP with
// ANO_RP, the declared amount is the net VALOR, and the block reads the columns ending in _RP. No
// extras are declared, so the entry type is the last line before the block.
DeclaracaoGuia restosAPagar()
{
    DeclaracaoGuia d;
    d.classe = QStringLiteral("TQrEmi_GuiaDespesaExtraRestosAPagar");
    d.titulo = tituloComEstorno(fixo("GUIA DE DESPESA EXTRAORÇAMENTÁRIA / PAGAMENTO DE RESTOS A PAGAR"));
    d.cabecalho = {cab("Controle Financeiro:", coluna("CODIGO", "000000")),
                   cab("Data do Movimento:", coluna("DATAMOV")), cab("Nº Empenho RP:", coluna("NEMP_RP", "0000000")),
                   cab("Ano RP:", coluna("ANO_RP")), cab("Parcela:", coluna("PARCELA", "00"))};
    d.colunaValor = QStringLiteral("VALOR");
    d.legendaParte = fixo("Favorecido:");
    // Entries and reversals alike.
    d.declaracao = fixo(kPagar);
    d.contas = {{fixo("Cód. Despesa Extra"), conta("CHAVE", "CHAVE", false)},
                {fixo("C/C de Recolhimento"), conta("CODCONTA", "CODCONTA")}};
    d.tipoLancamento = [](const Row& r) {
        return estorno(r) ? QStringLiteral("2 - ESTORNO DE DESPESA EXTRA") : QStringLiteral("1 - DESPESA EXTRA");
    };
    d.bloco = DeclaracaoGuia::Bloco::RestosAPagar;
    d.recibo = [](const RowSource&) { return true; };
    return d;
}

// Moves money between two accounts: CODCONTA is the one it leaves and CHAVE the one it enters. The
// title is fixed, without the reversal suffix, and tipoLancamento stays empty, so the entry-type
// line is skipped.
DeclaracaoGuia transferencia()
{
    DeclaracaoGuia d;
    d.classe = QStringLiteral("TQrEmi_GuiaReceitaDespesaTransferencia");
    d.titulo = fixo("GUIA DE TRANSFERÊNCIA FINANCEIRA");
    d.cabecalho = {cab("Controle no Financeiro:", coluna("CODIGO", "000000")),
                   cab("Data do Movimento:", coluna("DATAMOV"))};
    d.colunaValor = QStringLiteral("VALOR");
    d.legendaParte = fixo("Favorecido:");
    d.declaracao = fixo("        Pela presente Guia de Transferência declara-se que foi realizada nesta data, a "
                        "transferência entre as contas desta Entidade abaixo citadas, na importância de R$ ");
    d.contas = {{fixo("C/C de Saída (Despesa)"), conta("CODCONTA", "CODCONTA")},
                {fixo("C/C de Entrada (Receita)"), conta("CHAVE", "CHAVE")}};
    return d;
}

// Starts from a copy of the transfer, so a change to that member's header or amount column reaches
// this guide as well. Only what differs is set again.
DeclaracaoGuia lancamentoContabil()
{
    DeclaracaoGuia d = transferencia();
    d.classe = QStringLiteral("TQrEmi_GuiaLancamentoContabil");
    d.titulo = fixo("GUIA DE REGISTRO DE LANÇAMENTO CONTÁBIL");
    d.legendaParte = fixo("Registro da:");
    d.declaracao = fixo("        Pela presente Guia de Lançamento Contábil declara-se que foi realizada nesta data, o "
                        "lançamento entre as contas desta Entidade abaixo citadas, na importância de R$ ");
    d.identificacaoCompleta = false;
    // The order is the reverse of the transfer's: CHAVE comes first, as the debited account, and
    // CODCONTA second, as the credited one.
    d.contas = {{fixo("Conta Debitada"), conta("CHAVE", "CHAVE")},
                {fixo("Conta Creditada"), conta("CODCONTA", "CODCONTA")}};
    return d;
}

} // namespace

// Checks in order: anything but "S" in RETENCAO gives "NÃO", then a filled NEMP_RP wins over NEMP.
// A restos a pagar commitment carries its own year, so 45 with ANO_RP 2022 prints 45/2022; a
// current one takes its year from competencia.
QString linhaRetencao(const Row& r, const QString& competencia)
{
    if (r.text(QStringLiteral("RETENCAO")).trimmed() != QLatin1String("S"))
        return QStringLiteral("NÃO");
    if (!r.isNull(QStringLiteral("NEMP_RP")))
        return QStringLiteral("Retido sobre o EMPENHO ") + QString::number(r.integer(QStringLiteral("NEMP_RP"))) +
               QStringLiteral("/") + r.text(QStringLiteral("ANO_RP")).trimmed();
    return QStringLiteral("Retido sobre o EMPENHO ") + QString::number(r.integer(QStringLiteral("NEMP"))) +
           QStringLiteral("/") + competencia.mid(2, 4);
}

// A code outside the four listed gives an empty text, so a reversal with such a code prints only
// the " (ESTORNO)" mark.
QString tipoLancamentoReceita(int tipoLanRec, bool estorno)
{
    QString t;
    switch (tipoLanRec) {
    case 1:
        t = QStringLiteral("1 - Lançamento de Receita ");
        break;
    case 3:
        t = QStringLiteral("3 - Dedução da Receita do FUNDEB ");
        break;
    case 4:
        t = QStringLiteral("4 - Dedução de Receitas Rendimentos de Investimentos ");
        break;
    case 5:
        t = QStringLiteral("5 - Outras Deduções de Receita ");
        break;
    default:
        break;
    }
    return estorno ? t + QStringLiteral(" (ESTORNO)") : t;
}

// The array is indexed by the enum's value, so its order must match Guia; a new member needs its
// entry at the same position. It is built on the first call and lives until the program ends,
// which is why GuiaTesouraria can hold a reference to an entry instead of a copy.
const DeclaracaoGuia& declaracaoGuia(Guia g)
{
    static const DeclaracaoGuia membros[] = {receitaOrcamentaria(), extraOrcamentaria(), despesaOrcamentaria(),
                                             restosAPagar(),        transferencia(),     lancamentoContabil()};
    return membros[int(g)];
}

// Each section takes the y where it starts and returns the y for the next, so the calls must keep
// this order and an added line pushes down whatever follows. The lambdas capture this and are
// evaluated later, when row() holds the movement being printed.
GuiaTesouraria::GuiaTesouraria(Guia g) : FramedReport(HeaderVariant::TitleOnly), d_(declaracaoGuia(g))
{
    documentName = d_.classe;
    umRegistroPorPagina(*this);
    // The title follows the movement of each page.
    pageHeader.beforePrint = [this](Band&) {
        if (frame.titulo && row().valid())
            frame.titulo->text = d_.titulo(row());
    };
    montarCabecalho();
    double y = montarValorEParte();
    y = montarIdentificacao(y);
    y = montarLinhas(y);
    y = montarBloco(y);
    const double w = page.contentWidth();
    detail.text(0, y, w, 5, QStringLiteral("Histórico"), sans(10, true));
    detail.field(0, y + 6, w, 20, QStringLiteral("HISTORICO"), {}, sans(9)).wrapped();
    // The history ends at y + 26 and the signature line goes 45 below its caption. The issuer's
    // name is placed 6 above that line, so it has to be drawn after y has moved.
    y += 45;
    detail.field(5, y - 6, 75, 5, QStringLiteral("NOME_EMITENTE"), {}, sans(9), Qt::AlignHCenter);
    signatureLines(detail, y, w, QStringLiteral("Tesouraria ou Ordenador Despesa"));
    // The floor of 150 gives the shorter guides a common height. A transfer reaches y = 104 and is
    // raised to 150, while restos a pagar ends at y = 148 and needs 156.
    detail.height = std::max(150.0, y + 8);
    montarRecibo();
}

// Decisions that need the rows wait until here, since the constructor runs before setRows().
void GuiaTesouraria::reportStart()
{
    // The order of the tests matters: an empty std::function throws when called, and rows() may be
    // null, so both are checked before recibo receives the rows. An empty run prints no receipt,
    // even for members whose recibo returns true.
    summary.enabled = d_.recibo && rows() && rows()->rowCount() > 0 && d_.recibo(*rows());
    // With no movement, the page header's hook leaves the title untouched, so it is set here from
    // an empty Row.
    if (!row().valid())
        frame.titulo->text = d_.titulo(Row());
}

// Places the captions on a grid of three columns, 63 apart. With five entries the last has i = 4
// and lands at x = 63, y = 7. The band has room for two rows at most, so a seventh entry would
// need a greater height.
void GuiaTesouraria::montarCabecalho()
{
    const int n = int(d_.cabecalho.size());
    columnHeader.height = n > 3 ? 14 : 8;
    for (int i = 0; i < n; ++i) {
        const double x = (i % 3) * 63, y = 1 + (i / 3) * 6;
        const auto& [legenda, valor] = d_.cabecalho[size_t(i)];
        const double lw = report::textWidth(legenda, sans(9, true)) + 2;
        columnHeader.text(x, y, lw, 5, legenda, sans(9, true));
        // A named copy, because a structured binding cannot be captured by a lambda before C++20.
        const TextoGuia v = valor;
        columnHeader.expression(
            x + lw, y, 62 - lw, 5, [this, v] { return v(row()); }, sans(9));
    }
    columnHeader.line(0, columnHeader.height - 0.5, page.contentWidth(), columnHeader.height - 0.5);
}

// Works at fixed positions because it opens the band, and returns where the next section starts:
// the declaration ends at 17 + 12 = 29, and 3 more leave a gap.
double GuiaTesouraria::montarValorEParte()
{
    const double w = page.contentWidth();
    // Copied into the lambdas, which run after this function has returned.
    const QString col = d_.colunaValor;
    detail.text(w - 70, 2, 25, 6, QStringLiteral("Valor R$"), sans(11, true));
    detail.expression(
        w - 45, 2, 45, 6, [this, col] { return dinheiro(row(), col); }, sans(11, true), Qt::AlignRight);
    detail.expression(
        0, 10, 28, 5, [this] { return d_.legendaParte(row()); }, sans(9, true));
    detail.expression(
        29, 10, w - 29, 5, [this] { return payeeLine(row()); }, sans(9));
    detail
        .expression(
            0, 17, w, 12,
            [this, col] {
                // Read once so that the figures and the amount in words come from the same value.
                // The declaration must end just before the number, as nothing is inserted between
                // them.
                const Currency v = row().currency(col);
                return d_.declaracao(row()) + v.format(u"#,##0.00") + QStringLiteral(" (") + ValorPorExtenso(v) +
                       QStringLiteral(").");
            },
            sans(10))
        .wrapped();
    return 32;
}

// Draws four caption and value pairs on one line, each value starting right after the measured
// width of its caption. The section takes up 13 in all, whether it holds four pairs or one.
double GuiaTesouraria::montarIdentificacao(double y)
{
    const double w = page.contentWidth();
    detail.text(0, y, w, 5, QStringLiteral("Identificação Financeira"), sans(10, true));
    y += 6;
    const struct {
        const char* legenda;
        const char* coluna;
        const char* mascara;
        double x;
    } ident[] = {{"Controle", "CODIGO", "000000", 0},
                 {"Cheque:", "CHEQUE", "", 45},
                 {"Deb. Automático:", "DOC_DEBAUT", "", 90},
                 {"Fonte:", "TPPAGO", "", 150}};
    for (const auto& c : ident) {
        const QString legenda = QString::fromUtf8(c.legenda);
        const double lw = report::textWidth(legenda, sans(9, true)) + 1.5;
        detail.text(c.x, y, lw, 5, legenda, sans(9, true));
        detail.field(c.x + lw, y, 25, 5, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara), sans(9));
        // Tested after the first pair is drawn, so a reduced identification still shows
        // "Controle". That entry must therefore stay first in the table.
        if (!d_.identificacaoCompleta)
            break;
    }
    return y + 7;
}

// Prints the account lines, the entry type and the extras in that order, 6 apart.
double GuiaTesouraria::montarLinhas(double y)
{
    const double w = page.contentWidth();
    // The helper advances y through its reference, but the inner lambdas copy legenda and texto.
    // The copies are needed: the fixo() caption passed below is a temporary that is gone by the
    // time the page prints.
    auto linha = [&](const TextoGuia& legenda, const TextoGuia& texto) {
        detail.expression(
            0, y, 45, 5, [this, legenda] { return legenda(row()); }, sans(9, true));
        detail.expression(
            46, y, w - 46, 5, [this, texto] { return texto(row()); }, sans(9));
        y += 6;
    };
    for (const LinhaGuia& l : d_.contas)
        linha(l.legenda, l.texto);
    // Skipped when empty, as calling an empty std::function throws. No space is left for the
    // missing line.
    if (d_.tipoLancamento)
        linha(fixo("Tipo de Lançamento"), d_.tipoLancamento);
    for (const LinhaGuia& l : d_.extras)
        linha(l.legenda, l.texto);
    return y + 2;
}

// Adds the value grid only for members that declare a block; for the others it returns y
// unchanged, so the history moves up.
double GuiaTesouraria::montarBloco(double y)
{
    if (d_.bloco == DeclaracaoGuia::Bloco::Nenhum)
        return y;
    const double w = page.contentWidth();
    using Valor = std::function<Currency(const Row&)>;
    // The lambda keeps the bare pointer, so c() must be given string literals, which last as long
    // as the program.
    auto c = [](const char* nome) -> Valor {
        return [nome](const Row& r) { return r.currency(QString::fromLatin1(nome)); };
    };
    // Builds a difference of two columns; it gives the retained value as gross VL_EMP less net
    // VALOR.
    auto menos = [](Valor a, Valor b) -> Valor { return [a, b](const Row& r) { return a(r) - b(r); }; };
    std::vector<std::pair<const char*, Valor>> valores;
    if (d_.bloco == DeclaracaoGuia::Bloco::Empenho) {
        valores = {{"Valor Bruto", c("VL_EMP")},
                   {"Valor do Empenho", c("VALOR_EMPENHO")},
                   {"Valor Retido", menos(c("VL_EMP"), c("VALOR"))},
                   {"Valor Cancelado", c("ANULADO")},
                   {"Valor Líquido", c("VALOR")},
                   {"Valor Pago", c("PAGO")},
                   {"Valor Estornado", c("ESTORNADO")},
                   {"Saldo a Pagar", [](const Row& r) {
                        // Reversed payments are owed again, so they are added back: 1000
                        // committed, 100 cancelled, 600 paid and 200 reversed leave 1000 - 100 -
                        // 600 + 200 = 500.
                        return r.currency(QStringLiteral("VALOR_EMPENHO")) - r.currency(QStringLiteral("ANULADO")) -
                               r.currency(QStringLiteral("PAGO")) + r.currency(QStringLiteral("ESTORNADO"));
                    }}};
    } else {
        valores = {{"Valor Bruto", c("VL_EMP")},
                   {"Valor do Empenho", c("VALOR_RP")},
                   {"Valor Retido", menos(c("VL_EMP"), c("VALOR"))},
                   {"Valor Pago", c("PAGO_RP")},
                   {"Valor Líquido", c("VALOR")},
                   {"Valor Estornado", c("ESTORNADO_RP")},
                   {"Saldo a Pagar", [](const Row& r) {
                        // No cancellation enters here: 800 carried over, 50 reversed and 300 paid
                        // leave 800 + 50 - 300 = 550.
                        return r.currency(QStringLiteral("VALOR_RP")) + r.currency(QStringLiteral("ESTORNADO_RP")) -
                               r.currency(QStringLiteral("PAGO_RP"));
                    }}};
    }
    int i = 0;
    for (const auto& [legenda, valor] : valores) {
        // Even positions go to the left half and odd ones to the right; y moves down only once the
        // right half is filled.
        const double x = (i % 2) * (w / 2);
        const QString rotulo = QString::fromUtf8(legenda);
        const Valor v = valor;
        detail.expression(
            x, y, w / 2 - 5, 5,
            [this, rotulo, v] { return rotulo + QStringLiteral(": ") + v(row()).format(u"#,##0.00"); }, sans(9));
        if (++i % 2 == 0)
            y += 6;
    }
    // Seven values, as for restos a pagar, leave the last row half filled, and without this step
    // the next text would overlap it.
    if (i % 2)
        y += 6;
    // Splits the payment by the year of its liquidation, which has no meaning for a commitment of
    // the current budget. The note wraps within a height of 10, and y moves 11 to clear it.
    if (d_.bloco == DeclaracaoGuia::Bloco::RestosAPagar) {
        detail
            .expression(
                0, y, w, 10,
                [this] {
                    return QStringLiteral("Obs.: Esta guia pagou R$ ") + dinheiro(row(), QStringLiteral("VL_PG_RPP")) +
                           QStringLiteral(" liquidado em exercícios anteriores; e R$ ") +
                           dinheiro(row(), QStringLiteral("VL_PG_RPNP")) +
                           QStringLiteral(" liquidado neste exercício.");
                },
                sans(9))
            .wrapped();
        y += 11;
    }
    return y + 3;
}

// Lays out the receipt for every member, including those that never print it; the band's enabled
// flag, set in reportStart(), decides whether it appears.
void GuiaTesouraria::montarRecibo()
{
    const double w = page.contentWidth();
    summary.height = 40;
    summary.text(0, 2, w, 6, QStringLiteral("RECIBO"), sans(11, true), Qt::AlignHCenter);
    summary
        .text(
            0, 10, w, 10,
            QStringLiteral("      Recebi(emos) o valor supracitado nesta Guia de Despesa. Pelo qual dou plena e total "
                           "quitação. "),
            sans(10))
        .wrapped();
    summary.line(w / 2 - 45, 30, w / 2 + 45, 30);
    summary.expression(
        w / 2 - 45, 31, 90, 5, [this] { return row().text(QStringLiteral("NOME")).trimmed(); }, sans(9),
        Qt::AlignHCenter);
}

// Both extra-budget selections lead to the same guide, which tells revenue from expense by each
// row's RD. A value outside the enum gets the budget revenue layout, for which condicaoSelecao()
// finds no rows.
Guia guiaDaSelecao(SelecaoCaixa s)
{
    switch (s) {
    case SelecaoCaixa::ReceitaOrcamentaria:
        return Guia::ReceitaOrcamentaria;
    case SelecaoCaixa::ReceitaExtra:
    case SelecaoCaixa::DespesaExtra:
        return Guia::ExtraOrcamentaria;
    case SelecaoCaixa::DespesaOrcamentaria:
        return Guia::DespesaOrcamentaria;
    case SelecaoCaixa::DespesaRestos:
        return Guia::RestosAPagar;
    case SelecaoCaixa::Transferencia:
        return Guia::Transferencia;
    case SelecaoCaixa::LancamentoContabil:
        return Guia::LancamentoContabil;
    }
    return Guia::ReceitaOrcamentaria;
}

// Fetches movements by code. The selection's condition applies as well, because a code can be
// shared by several rows and only those of the requested kind belong in the guide.
std::shared_ptr<MemoryRowSource> consultaCaixa(db::Database& banco, SelecaoCaixa s, const QList<int>& codigos)
{
    db::Query q(banco);
    q.setSql(kSqlCaixa.arg(condicaoSelecao(s) + QStringLiteral(" and c.CODIGO in (:codigos)")));
    std::vector<db::Value> valores(codigos.begin(), codigos.end());
    // An empty "in ()" is not valid SQL, so an empty list is replaced by -1, and only a CODIGO of
    // -1 could match.
    if (valores.empty())
        valores.push_back(db::Value(-1));
    q.bindList(QStringLiteral("codigos"), std::move(valores));
    return abrirComVersaoReceita(q);
}

// Builds the condition and its parameters side by side: each filter that is set adds its marker
// and its value in the same step, and an unset one adds neither. Both ends of the period are
// included. The caller runs the returned text and values as they are.
ConsultaRelatorio sqlCaixaPeriodo(SelecaoCaixa s, const FiltroGuias& f)
{
    QString condicao = QStringLiteral("c.DATAMOV between :d1 and :d2 and ") + condicaoSelecao(s);
    db::Params p{{QStringLiteral("d1"), f.inicio}, {QStringLiteral("d2"), f.fim}};
    if (f.retencao) {
        condicao += QStringLiteral(" and c.RETENCAO = :retencao");
        p.push_back({QStringLiteral("retencao"), *f.retencao});
    }
    if (f.chave) {
        condicao += QStringLiteral(" and c.CHAVE = :chave");
        p.push_back({QStringLiteral("chave"), *f.chave});
    }
    if (f.conta) {
        condicao += QStringLiteral(" and c.CODCONTA = :conta");
        p.push_back({QStringLiteral("conta"), *f.conta});
    }
    if (f.codReceita) {
        condicao += QStringLiteral(" and c.CODRECEITA = :receita");
        p.push_back({QStringLiteral("receita"), *f.codReceita});
    }
    if (f.fonte) {
        condicao += QStringLiteral(" and c.TPPAGO = :fonte");
        p.push_back({QStringLiteral("fonte"), *f.fonte});
    }
    // The extra-budget expense batch leaves the restos a pagar payments to their own row.
    if (s == SelecaoCaixa::DespesaExtra)
        condicao += QStringLiteral(" and c.NEMP_RP is null");
    // The print scope is tested on the bank account in CODCONTA; the account in CHAVE takes no
    // part in it.
    condicao += condicaoEscopo(f.escopo, f.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    // The same two markers that abrirComVersaoReceita() binds. A new marker in the text of
    // kSqlCaixa has to be bound in both places.
    p.push_back({QStringLiteral("versaoReceita"), ctx().VersaoReceita.toInt()});
    p.push_back({QStringLiteral("mmaa"), ctx().CompetenciaAtual});
    return {kSqlCaixa.arg(condicao), std::move(p)};
}

// Runs the period's select and returns rows in the order set by kSqlCaixa, by date, code and id,
// which is also the order of the printed pages.
std::shared_ptr<MemoryRowSource> consultaCaixaPeriodo(db::Database& banco, SelecaoCaixa s, const FiltroGuias& f)
{
    const ConsultaRelatorio c = sqlCaixaPeriodo(s, f);
    return queryRows(banco, c.sql, c.params);
}

// Takes the selection and not the Guia, since the two extra-budget selections share a guide but
// need the prefixes RE_ and DE_. A batch is named after its first movement alone: CODIGO 12 of a
// budget expense gives DO_Controle_12.
QString nomePdfGuia(SelecaoCaixa s, const Row& primeira)
{
    const QString codigo = QString::number(primeira.integer(QStringLiteral("CODIGO")));
    switch (s) {
    case SelecaoCaixa::ReceitaOrcamentaria:
        return QStringLiteral("RO_Controle_") + codigo;
    case SelecaoCaixa::ReceitaExtra:
        return QStringLiteral("RE_Controle_") + codigo;
    case SelecaoCaixa::DespesaOrcamentaria:
        return QStringLiteral("DO_Controle_") + codigo;
    case SelecaoCaixa::DespesaExtra:
        return QStringLiteral("DE_Controle_") + codigo;
    case SelecaoCaixa::DespesaRestos:
        // Named by the commitment and its year instead of CODIGO: 45 of 2022 gives RP_45-2022.
        // Instalments of one commitment printed separately therefore get the same name.
        return QStringLiteral("RP_") + QString::number(primeira.integer(QStringLiteral("NEMP_RP"))) +
               QStringLiteral("-") + primeira.text(QStringLiteral("ANO_RP")).trimmed();
    case SelecaoCaixa::Transferencia:
        return QStringLiteral("Transferencia_Controle_") + codigo;
    case SelecaoCaixa::LancamentoContabil:
        return QStringLiteral("LC_") + codigo;
    }
    return codigo;
}

} // namespace tavrin
