/*
 * Prints expense documents in three nested groups, class (SIT), resource and subfunction, from a
 * query that attaches to each row the document it refers to. The detail band adds a row to the
 * sums of all three levels at once, and the footers show their own level's sums. Two sets of sums
 * run side by side: somas_ takes every row, ateMes_ takes a document's second amount once, and
 * saude_ decides which of them fills the last column. The class heading also rewrites captions of
 * the column header, which therefore follow the class last begun.
 */
#include "accounting/layouts/fundeb/TQr_Emi_DemonstrativoDoFUNDEBAnexoIV.h"

#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The document's number is read from REFERENCIA2 only where it is all
// digits, so a malformed reference finds nothing instead of failing.
const QString kSqlLinhasAnexoIV = QStringLiteral(R"(
select r.SIT, r.FONTE, r.SUBFUNCAO, r.REFERENCIA2, r.ACAO, r.NDESP, r.VALOR01, r.VALOR02,
       (select first 1 f.DESCR from TBFONTE f where f.CODIGO = r.FONTE and f.ATIVA = 'S' and f.VERSAO = :versaoFonte)
         FONTE_DESCR,
       (select first 1 s.DESCR from TBSUBFUNCAO s where s.CODIGO = r.SUBFUNCAO) SUBFUNCAO_DESCR,
       coalesce(e.DATA, rp.DATA) DATA_DOC, coalesce(e.HISTORICO, rp.HISTORICO) HISTORICO,
       (select first 1 n.NOME from TBFORNEC n where n.CPFCNPJ = coalesce(e.FORNECEDOR, rp.FORNECEDOR)) NOME
  from TBREL01 r
  left join TBEMPENHO e on r.SIT <> '003' and e.NEMP =
       case when trim(substring(r.REFERENCIA2 from 1 for 7)) similar to '[0-9]+'
            then cast(trim(substring(r.REFERENCIA2 from 1 for 7)) as integer) end
  left join TBRESTOSAPG rp on r.SIT = '003' and rp.ANO = substring(r.REFERENCIA2 from 1 for 4) and rp.NEMP =
       case when trim(substring(r.REFERENCIA2 from 6 for 7)) similar to '[0-9]+'
            then cast(trim(substring(r.REFERENCIA2 from 6 for 7)) as integer) end
 where r.REL = :rel and r.OPERADOR = :operador
 order by r.SIT, r.FONTE, r.REFERENCIA2)");

// Trimmed so that padded columns still compare equal to codes such as "002" and join cleanly with
// the hyphens of the headings.
QString texto(const Row& r, const char* coluna)
{
    return r[QLatin1String(coluna)].asString().trimmed();
}

} // namespace

// REFERENCIA2 is cut by position. Outside SIT "003" its first seven characters are the number, so
// "0000123" finds commitment 123. For "003" the first four are the year and seven more from the
// sixth are the number, so "2001/0000045" finds year 2001, number 45. The two joins exclude each
// other by SIT, so coalesce takes whichever one applies.
std::shared_ptr<MemoryRowSource> consultaAnexoDespesaEducacaoSaude(db::Database& banco, const QString& rel,
                                                                   const QString& operador, const QString& versaoFonte)
{
    // The joins to the documents are left joins: a row whose document is not found still comes
    // through, with its amounts but without date, history or name.
    return queryRows(banco, kSqlLinhasAnexoIV, {{"rel", rel}, {"operador", operador}, {"versaoFonte", versaoFonte}});
}

// saude_ has to be set before the bands are built, because montarRodape reads it to decide the
// height of the class footer and whether it gets an amount at all.
TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::TQr_Emi_DemonstrativoDoFUNDEBAnexoIV(bool saude)
    : FramedReport(HeaderVariant::Competencia), saude_(saude)
{
    documentName = QStringLiteral("TQr_Emi_DemonstrativoDoFUNDEBAnexoIV");
    montarCabecalhoColunas();
    montarGrupos();
    montarDetalhe();
    montarResumo();
}

// Starts a run from zero. This is the one place that clears the health class total, which no
// footer resets. QRLabel5 goes back to "Empenho" because a run that ended in a paid class leaves
// "Pagamento" in it.
void TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::reportStart()
{
    somas_ = {};
    ateMes_ = {};
    anterior_.clear();
    QRLabel5->text = QStringLiteral("Empenho");
}

void TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 11;
    const Font f = sans(7, true);
    h.frame(0, 0, page.contentWidth(), 11);
    h.text(Col::documento + 1, 1, 22, 4, QStringLiteral("NE Empenho"), f);
    h.text(Col::documento + 1, 5.5, 22, 4, QStringLiteral("Ação-N.Desp"), f);
    h.text(Col::historico, 3, 90, 4, QStringLiteral("Histórico do Empenho"), f);
    h.text(Col::data, 1, 20, 4, QStringLiteral("Data"), f, Qt::AlignHCenter);
    // Kept in a member, as QRLabel19 is, because the class heading changes it from outside this
    // band.
    QRLabel5 = &h.text(Col::data, 5.5, 20, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter).named("QRLabel5");
    QRLabel19 = &h.text(Col::mes, 1, 2 * Col::largura, 4, QStringLiteral("Despesa  Empenhada ou Paga no Exercício"),
                        sans(6.5, true), Qt::AlignHCenter)
                     .named("QRLabel19");
    h.text(Col::mes, 5.5, Col::largura, 4, QStringLiteral("Neste Mês"), f, Qt::AlignRight);
    h.text(Col::ateMes, 5.5, Col::largura - 1, 4, QStringLiteral("Até o Mês"), f, Qt::AlignRight);
}

// Adds the groups from the outermost to the innermost. The Nivel passed to montarRodape must be
// that of the same group, since it is the index of the sums its footer prints and clears.
void TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::montarGrupos()
{
    const Font b = sans(7, true);
    Group& classe = addGroup(QStringLiteral("SIT"));
    classe.header.name = QStringLiteral("QRGroup1");
    classe.header.height = 6;
    Element* sFonte = &classe.header.text(0, 1, page.contentWidth(), 4.5, {}, sans(8, true)).named("sFonte");
    classe.header.beforePrint = [this, sFonte](Band&) {
        // Every code but "002" and "003" is a commitment of the month.
        const QString sit = texto(row(), "SIT");
        // Decides the captions over the date and over the amounts together, so that both speak of
        // payment or both of commitment.
        const bool paga = sit == u"002" || sit == u"003";
        if (sit == u"002")
            sFonte->text = QStringLiteral("Despesa Paga no Ano Atual");
        else if (sit == u"003")
            sFonte->text = QStringLiteral("Despesa Paga de Anos Anteriores");
        else
            sFonte->text = saude_ ? QStringLiteral("Despesa Empenhada - Ano Atual")
                                  : QStringLiteral("Despesa Empenhada no Ano Atual");
        QRLabel5->text = paga ? QStringLiteral("Pagamento") : QStringLiteral("Empenho");
        // A document's rows are consecutive within its class only: the
        // commitment of the month closing its class and its payment opening
        // the next are two documents, the payment's "Até o Mês" counted.
        anterior_.clear();
        QRLabel19->text =
            paga ? QStringLiteral("Despesa Paga no Exercício") : QStringLiteral("Despesa Empenhada no Exercício");
    };
    montarRodape(classe.footer, Classe);

    Group& fonte = addGroup(QStringLiteral("FONTE"));
    fonte.header.name = QStringLiteral("QRGroup2");
    fonte.header.height = 5;
    fonte.header
        .expression(
            2, 0.5, page.contentWidth() - 2, 4,
            [this] { return texto(row(), "FONTE") + u'-' + texto(row(), "FONTE_DESCR"); }, b)
        .named("sDespesa");
    montarRodape(fonte.footer, Fonte);

    Group& subfuncao = addGroup(QStringLiteral("SUBFUNCAO"));
    subfuncao.header.name = QStringLiteral("QRGroup3");
    subfuncao.header.height = 5;
    subfuncao.header
        .expression(
            4, 0.5, page.contentWidth() - 4, 4,
            [this] { return texto(row(), "SUBFUNCAO") + u'-' + texto(row(), "SUBFUNCAO_DESCR"); }, b)
        .named("sSubfuncao");
    montarRodape(subfuncao.footer, Subfuncao);
}

// Builds the footer of one level and ties it to the sums at index nivel. Elements a level does not
// have stay null, and the print handler tests for that instead of repeating the conditions used
// here.
void TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::montarRodape(Band& f, Nivel nivel)
{
    const Font b = sans(7, true);
    f.name = nivel == Classe  ? QStringLiteral("QRBand1")
             : nivel == Fonte ? QStringLiteral("QRBand2")
                              : QStringLiteral("QRBand3");
    // The class footer of the education list has no elements and is a gap of 2; the health list
    // needs 6 to hold its running total.
    f.height = nivel == Classe ? (saude_ ? 6 : 2) : 6;
    // The education list's class footer prints empty; the health list's shows only its running total.
    Element* legenda = nullptr;
    Element* mes = nullptr;
    Element* ateMes = nullptr;
    if (nivel != Classe) {
        f.line(Col::mes, 0.5, page.contentWidth(), 0.5);
        legenda = &f.text(Col::data - 40, 1.2, 58, 4,
                          nivel == Fonte ? QStringLiteral("Total R$") : QStringLiteral("Soma R$"), b, Qt::AlignRight);
        mes = &f.text(Col::mes, 1.2, Col::largura, 4, {}, b, Qt::AlignRight);
    }
    if (nivel != Classe || saude_)
        ateMes = &f.text(Col::ateMes, 1.2, Col::largura - 1, 4, {}, b, Qt::AlignRight)
                      .named(nivel == Classe  ? "lbTotal1"
                             : nivel == Fonte ? "lbTotal2"
                                              : "lbTotal3");
    // Runs before the sums are cleared, so it still sees the whole group. The month always comes
    // from somas_, because only the up-to-the-month amount repeats within a document.
    f.beforePrint = [this, nivel, mes, ateMes](Band&) {
        if (mes)
            mes->text = somas_[nivel][0].format(kMascaraMoeda);
        if (!ateMes)
            return;
        if (!saude_) {
            ateMes->text = somas_[nivel][1].format(kMascaraMoeda);
            return;
        }
        // The health list leaves a zero total blank, whereas the education list formats it like
        // any other amount.
        ateMes->text = ateMes_[nivel].isZero() ? QString() : ateMes_[nivel].format(kMascaraMoeda);
    };
    // Clears this level alone, after its amounts are printed: closing a subfunction must not touch
    // the sums of the resource and class around it. With health classes of 300 and 200, the class
    // footers show 300 and then 500.
    f.afterPrint = [this, nivel](Band&) {
        somas_[nivel] = {};
        // The health class total keeps running through the report.
        if (nivel != Classe)
            ateMes_[nivel] = {};
    };
    (void)legenda;
}

// Each entry takes two lines, at 0 and at 4, within a height of 8.5: reference, name, date and
// amounts above, action with expense code and history below.
void TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 8.5;
    const Font f = sans(7);
    d.expression(
         Col::documento + 1, 0, 22, 4, [this] { return texto(row(), "REFERENCIA2"); }, f)
        .named("sNemp");
    d.expression(
         Col::historico, 0, Col::data - Col::historico - 1, 4, [this] { return texto(row(), "NOME"); }, f)
        .named("sNome");
    d.expression(
         Col::data, 0, 20, 4,
         [this] {
             // A payment of the year is dated by the competência.
             if (texto(row(), "SIT") == u"002") {
                 // Expects the month in the first two characters and the year in the next four, so
                 // "MMYYYY" prints as "MM/YYYY".
                 const QString c = frame.dados.competenciaAtual;
                 return c.left(2) + u'/' + c.mid(2, 4);
             }
             return row().date(QStringLiteral("DATA_DOC")).toString(QStringLiteral("dd/MM/yyyy"));
         },
         f, Qt::AlignHCenter)
        .named("sData");
    d.field(Col::mes, 0, Col::largura, 4, QStringLiteral("VALOR01"), kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::ateMes, 0, Col::largura - 1, 4, QStringLiteral("VALOR02"), kMascaraMoeda, f, Qt::AlignRight);
    // The expense code is cut to its first eight characters to share the narrow document column
    // with the action.
    d.expression(
         Col::documento + 1, 4, 22, 4, [this] { return texto(row(), "ACAO") + u'-' + texto(row(), "NDESP").left(8); },
         f)
        .named("sAcao");
    d.field(Col::historico, 4, Col::data - Col::historico - 1, 4, QStringLiteral("HISTORICO"), {}, f).wrapped();
    d.beforePrint = [this](Band&) {
        const Currency mes = row().currency(QStringLiteral("VALOR01"));
        const Currency ate = row().currency(QStringLiteral("VALOR02"));
        // A row goes into all three levels here, so no footer has to pass its total on to the
        // level above.
        for (Par& s : somas_) {
            s[0] += mes;
            s[1] += ate;
        }
        // A document over several consecutive rows repeats its "Até o Mês": counted once.
        const QString ref = texto(row(), "REFERENCIA2");
        // Two consecutive rows of one document, each with 500 up to the month, add 1000 to somas_
        // but 500 to ateMes_. The comparison is with the row just before, so it depends on the
        // query keeping a document's rows together.
        if (ref != anterior_)
            for (Currency& t : ateMes_)
                t += ate;
        // Set after the comparison; set before it, no row would ever count as a new document.
        anterior_ = ref;
    };
}

void TQr_Emi_DemonstrativoDoFUNDEBAnexoIV::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("penho");
    s.height = 4;
    frame.addSignatureBlock(s, 4);
}

} // namespace tavrin
