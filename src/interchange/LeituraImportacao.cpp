/*
 * Carries rows of interchange files into the year database and holds the per-file tables that
 * decide how. lerArquivoImportacao drives one file by its RegraArquivo: each row is converted,
 * renumbered, adjusted, checked by key and by the records it names, then inserted, and a refusal
 * is logged and weighed by the rule's guard. A row travels as a LinhaImportada, a list of column
 * names and values that the small helpers read and overwrite in place. The LeituraImportacao
 * passed along holds what outlasts a row: the current line, the counts and the mark that undoes
 * the run.
 */
#include "interchange/LeituraImportacao.h"

#include "execution/AnulacaoEmpenho.h"
#include "interchange/Incorporacao.h"
#include "treasury/LancamentoCaixa.h"

namespace tavrin::intercambio::leitura {

// Tells by file and column together, since DATA alone would not do: EMPENHO.DATA is held to the
// competência, while a DATA column of a file not in the set answers false. Names must match
// exactly, upper case included.
bool dataDaCompetencia(QStringView arquivo, QStringView coluna)
{
    static const QSet<QString> datas = {
        u"DECRETO.DATA"_s,    u"REMANEJAMENTO.DATA"_s,       u"EMPENHO.DATA"_s,      u"ESTORNOEMP.DATA"_s,
        u"LIQUIDACAO.DATA"_s, u"ESTORNOLIQUIDACAO.DATA"_s,   u"LIQUIDACAORP.DATA"_s, u"CANCELRESTOS.DATA"_s,
        u"CAIXA.DATAMOV"_s,   u"CONCILIACAO.DTCONCILIACAO"_s};
    return datas.contains(arquivo.toString() + u'.' + coluna.toString());
}

// Files whose already registered rows may be skipped without counting as left out.
// lerArquivoImportacao asks this after a refusal: a repeated FORNECEDOR is just logged, while a
// repeated EMPENHO is logged and also counted through deixarDeFora. No file here is in
// movimentoDaCompetencia.
bool repetidaJaCadastrada(QStringView arquivo)
{
    static const QSet<QString> arquivos = {u"LEI"_s,          u"ACAO"_s,         u"PROGRAMA"_s,
                                           u"ORGAO"_s,        u"LOADESPESA"_s,   u"FORNECEDOR"_s,
                                           u"TIPO_SERVICO"_s, u"GRUPOFOLHA"_s,   u"DIVIDACONSOLIDADA"_s,
                                           u"FONTE_CONTA"_s,  u"RECEITA_CONTA"_s};
    return arquivos.contains(arquivo.toString());
}

// Builds the reason only; comparing the two months is left to the caller.
QString mesForaDaCompetencia(const QString& mmaa, const QString& competencia)
{
    return u"campo MMAA \"%1\" não é a competência importada (%2)"_s.arg(mmaa, competencia);
}

QString dataForaDaCompetencia(QStringView arquivo, const QString& coluna, const QDate& data, const QString& competencia)
{
    // The annulment window's own words; the others' (the cash windows', the
    // restos a pagar's) name the active competência.
    const QString janela =
        arquivo == u"ESTORNOEMP" ? kMsgDataAnulacaoCompetencia : checarDataCompetencia(data, competencia);
    // simplified() turns line breaks and runs of spaces in the window's message into single
    // spaces, so the reason stays on one log line.
    return u"campo %1 = \"%2\": %3"_s.arg(coluna, data.toString(u"dd/MM/yyyy"_s), janela.simplified());
}

// Every file with a column in dataDaCompetencia is here too, along with others that have no date
// checked there, such as OBRAS, BENS and PCONTAS. A file that gains an entry there belongs in this
// set as well.
bool movimentoDaCompetencia(QStringView arquivo)
{
    static const QSet<QString> arquivos = {u"DECRETO"_s,     u"REMANEJAMENTO"_s, u"LICITACAO"_s,
                                           u"OBRAS"_s,       u"BENS"_s,          u"EMPENHO"_s,
                                           u"ESTORNOEMP"_s,  u"LIQUIDACAO"_s,    u"ESTORNOLIQUIDACAO"_s,
                                           u"RESTOSAPG"_s,   u"LIQUIDACAORP"_s,  u"CANCELRESTOS"_s,
                                           u"CONTABIL"_s,    u"CONTABILRPPS"_s,  u"PCONTAS"_s,
                                           u"CONCILIACAO"_s, u"CAIXA"_s};
    return arquivos.contains(arquivo.toString());
}

// Key fields as the file names them, often more than what makes a row unique in its table: EMPENHO
// lists NEMP and the seven classification fields, whereas chaveTabelaImportada gives TBEMPENHO
// only NEMP. Using this list to look for duplicates would let the same NEMP through under another
// classification. The reference returned points into static storage, so it stays valid; an unknown
// file gets the shared empty list.
const QStringList& camposChaveIntercambio(QStringView arquivo)
{
    const QStringList classificacao = {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s,
                                       u"ACAO"_s,  u"NDESP"_s,  u"FONTE"_s};
    static const std::map<QString, QStringList> chaves = {
        {u"DECRETO"_s, QStringList{u"NUMERO"_s, u"ANO"_s} + classificacao},
        {u"ORGAO"_s, {u"CODIGO"_s}},
        {u"PROGRAMA"_s, {u"CODIGO"_s}},
        {u"ACAO"_s, {u"CODIGO"_s}},
        {u"LEI"_s, {u"NUMERO"_s}},
        {u"LOADESPESA"_s, classificacao + QStringList{u"ANOLOA"_s}},
        {u"REMANEJAMENTO"_s, classificacao},
        {u"LICITACAO"_s, {u"NUMERO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s}},
        {u"FORNECLICITACAO"_s, {u"NUMERO"_s, u"TIPOLICI"_s, u"FORNECEDOR"_s, u"UND_GESTORA"_s}},
        {u"ADITIVOLICITACAO"_s, {u"NUMERO"_s, u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s, u"FORNECEDOR"_s}},
        {u"DIVIDACONSOLIDADA"_s, {u"ID_DIVIDA"_s, u"NUMERO"_s, u"ANO"_s}},
        {u"OBRAS"_s, {u"NUMERO"_s}},
        {u"BENS"_s, {u"CODIGO"_s}},
        {u"FORNECEDOR"_s, {u"CPFCNPJ"_s}},
        {u"RECIBO"_s, {u"CPFCNPJ"_s}},
        {u"TIPO_SERVICO"_s, {u"CODIGO"_s}},
        {u"EMPENHO"_s, QStringList{u"NEMP"_s} + classificacao},
        {u"ESTORNOEMP"_s, {u"CODIGO"_s, u"EMPENHO"_s, u"ORGAO"_s}},
        {u"GRUPOFOLHA"_s, {u"CODIGO"_s, u"UND_GESTORA"_s}},
        {u"LIQUIDACAO"_s, {u"EMPENHO"_s, u"PARCELA"_s, u"ORGAO"_s}},
        {u"ESTORNOLIQUIDACAO"_s, {u"EMPENHO"_s, u"ORGAO"_s, u"PARCELA"_s}},
        {u"RESTOSAPG"_s, QStringList{u"NEMP"_s, u"ANO"_s} + classificacao},
        {u"LIQUIDACAORP"_s, {u"PARCELA"_s, u"EMPENHO"_s, u"ANO"_s}},
        {u"CANCELRESTOS"_s, {u"NUMERO_EST"_s, u"NEMP"_s, u"ANO"_s}},
        {u"CONTABIL"_s, {u"CODCONTA"_s}},
        {u"CONTABILRPPS"_s, {u"CODCONTA"_s}},
        {u"PCONTAS"_s, {u"CODIGO"_s, u"CODCONTA"_s}},
        {u"FONTE_CONTA"_s, {u"PCONTAS"_s, u"TPPAGO"_s}},
        {u"RECEITA_CONTA"_s, {u"CONTA"_s, u"RECEITA"_s, u"ANO"_s, u"UND_GESTORA"_s}},
        {u"CAIXA"_s, {u"CODIGO"_s, u"CODCONTA"_s}},
        {u"CONCILIACAO"_s, {u"PCONTAS"_s}},
    };
    static const QStringList nenhum;
    const auto it = chaves.find(arquivo.toString());
    return it == chaves.end() ? nenhum : it->second;
}

// The choice goes by file, not by column name alone: FORNECEDOR is listed for CAIXA and for no
// other file. A file without an entry gets an empty list.
const QStringList& nulosQuandoVazios(QStringView arquivo)
{
    // The program's own writers leave these null when there is nothing to
    // store, and some of its readers test them for null: the opening of the
    // next exercise marks the cash rows whose surplus attributes are null,
    // a schema step fills the null STN sub-elements, the previous year's
    // creditors are the commitments' non-null ones. An empty text there
    // would change what those readers see.
    static const std::map<QString, QStringList> nulos = {
        {u"LICITACAO"_s, {u"RECIBO_TCE"_s}},
        {u"EMPENHO"_s, {u"PROCESSO"_s, u"MMAAFOLHA"_s, u"COMP_HISTORICO"_s, u"SUBELEMENTO_STN"_s}},
        {u"RESTOSAPG"_s, {u"NUMEROOBRA"_s, u"NUMEROLICI"_s, u"SUBELEMENTO_STN"_s}},
        {u"PCONTAS"_s,
         {u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s, u"SAGRESREC"_s, u"SAGRESDESP"_s, u"NREC"_s, u"UG_SAGRES"_s}},
        {u"CAIXA"_s,
         {u"FORNECEDOR"_s, u"DOC"_s, u"SITCHEQUE"_s, u"COMPETENCIA_REF"_s, u"ANO_REF_EXTRA"_s, u"ATRIBUTO_SF_DEB"_s,
          u"ATRIBUTO_SF_CRED"_s}},
    };
    static const QStringList nenhum;
    const auto it = nulos.find(arquivo.toString());
    return it == nulos.end() ? nenhum : it->second;
}

// A column the row does not carry and one that holds null both come back as null, so callers
// cannot tell them apart through this function.
db::Value valorImportado(const LinhaImportada& linha, QStringView coluna)
{
    for (const auto& [nome, valor] : linha)
        if (nome == coluna)
            return valor;
    return db::Value::null();
}

QString textoImportado(const LinhaImportada& linha, QStringView coluna)
{
    return valorImportado(linha, coluna).asString();
}

// Overwrites in place, or appends when the column is missing, so a name never gets a second entry
// here. That matters because valorImportado stops at the first match and would not see a later
// one.
void definirImportado(LinhaImportada& linha, const QString& coluna, const db::Value& valor)
{
    for (auto& [nome, v] : linha)
        if (nome == coluna) {
            v = valor;
            return;
        }
    linha.emplace_back(coluna, valor);
}

// Unique key of each table, in table column names. A table not listed gives an empty list, and
// lerArquivoImportacao then makes no key lookup unless the rule brings its own key. A file that
// carries its whole table needs its table here, because both the matching of its rows and the
// deletion of absent ones use this key.
QStringList chaveTabelaImportada(const QString& tabela)
{
    static const std::map<QString, QStringList> chaves = {
        {u"TBLEIS"_s, {u"NUMERO"_s}},
        {u"TBACAO"_s, {u"CODIGO"_s}},
        {u"TBPROGRAMA"_s, {u"CODIGO"_s}},
        {u"TBORGAO"_s, {u"CODIGO"_s}},
        {u"TBLOADESPESAS"_s,
         {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"NDESP"_s, u"FONTE"_s, u"ANOLOA"_s}},
        {u"TBDECRETO"_s,
         {u"NUMERO"_s, u"ANO"_s, u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"NDESP"_s,
          u"FONTE"_s}},
        {u"TBCONTABIL"_s, {u"CODCONTA"_s}},
        {u"TBCONTABILRPPS"_s, {u"CODCONTA"_s}},
        {u"TBPCONTAS"_s, {u"CODIGO"_s}},
        {u"TBTPPAGO"_s, {u"PCONTAS"_s, u"TPPAGO"_s}},
        {u"TBRECEITACONTA"_s, {u"CONTA"_s, u"RECEITA"_s, u"ANO"_s, u"UND_GESTORA"_s}},
        {u"TBFORNEC"_s, {u"CPFCNPJ"_s}},
        {u"TBRECIBO"_s, {u"CPFCNPJ"_s}},
        {u"TBLICITACAO"_s, {u"NUMERO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s}},
        {u"TBADITIVOLICI"_s, {u"NUMERO"_s, u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s, u"FORNECEDOR"_s}},
        {u"TBDIVIDACONSOLIDADA"_s, {u"NUMERO"_s, u"ANO"_s}},
        {u"TBOBRA"_s, {u"NUMERO"_s}},
        {u"TBBENS"_s, {u"CODIGO"_s}},
        {u"TBTPSERVICODESP"_s, {u"CODIGO"_s}},
        {u"TBEMPENHO"_s, {u"NEMP"_s}},
        {u"TBESTORNOEMP"_s, {u"CODIGO"_s}},
        {u"TBGRUPOFOLHA"_s, {u"CODIGO"_s, u"UND_GESTORA"_s}},
        {u"TBLIQUIDACAO"_s, {u"EMPENHO"_s, u"PARCELA"_s}},
        {u"TBLIQUIDACAO_RP"_s, {u"EMPENHO"_s, u"ANO"_s, u"PARCELA"_s}},
        {u"TBCANCEL_RESTOS"_s, {u"NUMERO_EST"_s}},
    };
    const auto it = chaves.find(tabela);
    return it == chaves.end() ? QStringList() : it->second;
}

// Joins the trimmed values with the unit separator character, so that neighbouring columns cannot
// run together: 1 and 23 differ from 12 and 3. The text must be built exactly as in chavesTabela,
// with the same trimming, separator and column order, or rows already stored would not be
// recognised.
QString chaveImportada(const LinhaImportada& linha, const QStringList& chave)
{
    QStringList partes;
    for (const QString& c : chave)
        partes << valorImportado(linha, c).asString().trimmed();
    return partes.join(u'\x1f');
}

// Reads inside the given transaction, so rows this run has already stored are found too. An empty
// condicao takes the whole table.
QSet<QString> chavesTabela(db::Database& banco, db::Transaction& transacao, const QString& tabela,
                           const QStringList& chave, const QString& condicao, const db::Params& parametros)
{
    db::Query q(banco, &transacao);
    // The three-argument arg() replaces all markers in one pass, so a percent sign inside the
    // condition is not taken for a marker. Table, columns and condition become SQL text; only the
    // condition's values are bound as parameters.
    q.setSql(u"select %2 from %1%3"_s.arg(tabela, chave.join(u", "),
                                          condicao.isEmpty() ? QString() : u" where "_s + condicao));
    q.bind(parametros);
    q.open();
    QSet<QString> chaves;
    chaves.reserve(q.recordCount());
    for (const auto& linha : q.rows()) {
        QStringList partes;
        for (const db::Value& v : linha)
            partes << v.asString().trimmed();
        chaves.insert(partes.join(u'\x1f'));
    }
    return chaves;
}

// Answers false only when a row was refused under the Adiado or Parcial guard. Under Testado a new
// key the database refuses throws, and under the remaining guards refused rows are logged and the
// answer stays true. Even after a refusal the loop goes on, so one run shows all refusals of the
// file.
bool lerArquivoImportacao(LeituraImportacao& l, const RegraArquivo& r)
{
    const QString arquivo = QString::fromUtf16(r.arquivo);
    const QString tabela = QString::fromUtf16(r.tabela);
    const auto linhas = l.camposArquivo(arquivo);
    // With 41 as the highest code in the table, the first row gets 42. The counter moves on only
    // after a row is stored, so a refused row leaves no gap: the next one tries 42 again.
    qint64 proximo = r.renumerado.isEmpty() ? 0 : l.maiorCodigo(tabela, r.renumerado) + 1;
    // A file that carries its whole table matches the rows by their key:
    // the columns it does not carry keep what they hold.
    const QStringList casarPor = r.tabelaInteira ? chaveTabelaImportada(tabela) : r.casarPor;
    // A row whose key the table holds (rows of this run included) is
    // refused here; the database still refuses what breaks another rule.
    const QStringList chave = r.tabelaInteira      ? casarPor
                              : casarPor.isEmpty() ? (r.chave.isEmpty() ? chaveTabelaImportada(tabela) : r.chave)
                                                   : QStringList();
    // Starts empty in two cases: when rows are matched by casarPor, where no lookup is made, and
    // when a whole-table file has no scope, where an existing key is expected and only a repeat
    // within the file counts. With a scope, a table holding 1, 2 and 3 whose scope covers 1 and 2
    // leaves just 3 here, the key the file may not use.
    QSet<QString> chaves = chave.isEmpty() || (r.tabelaInteira && r.escopo.isEmpty())
                               ? QSet<QString>()
                               : l.chavesExistentes(tabela, chave);
    // A file carrying only some of the table's rows leaves the others as
    // they are: a row of the file whose key is among them is refused. They
    // are taken as the table less the rows the file carries, so that a null
    // in the condition's subquery cannot hide one.
    if (r.tabelaInteira && !r.escopo.isEmpty())
        chaves.subtract(l.chavesExistentes(tabela, chave, r.escopo, r.escopoParametros));
    // Copied before the loop adds the file's own keys to chaves. Later it tells a key owned by a
    // row outside the scope from one the file itself repeats.
    const QSet<QString> alheias = r.tabelaInteira ? chaves : QSet<QString>();
    const auto jaCadastradaEm = [&](const LinhaImportada& linha) {
        return u"a chave (%1) = (%2) já está em %3"_s.arg(
            chave.join(u", "), chaveImportada(linha, chave).replace(QChar(0x1f), u", "_s), tabela);
    };
    bool aceito = true;
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const LinhaArquivo& lida = linhas[static_cast<std::size_t>(i)];
        // Set before the conversion, so that an error in reading a field is already tied to this
        // row.
        l.naLinha(lida.numero);
        LinhaImportada linha = l.converter(arquivo, tabela, lida.campos, r.nulos);
        // The new code goes in before ajustar runs, which can therefore read it or build other
        // columns from it.
        if (!r.renumerado.isEmpty())
            definirImportado(linha, r.renumerado, proximo);
        if (r.ajustar)
            r.ajustar(linha, i);
        // Taken only now because renumbering and ajustar may have changed key columns; a key from
        // the raw fields could miss a duplicate.
        const QString k = chave.isEmpty() ? QString() : chaveImportada(linha, chave);
        bool gravada = false;
        bool repetida = false;
        QString motivo;
        if (chave.isEmpty() || !chaves.contains(k)) {
            // What the row names and no key guards must be there, as for the
            // windows. The incorporations' sets carry a body's rows into
            // another unit's year, which holds neither its budget nor all
            // its accounts.
            if (l.parametros().modo == ModoImportacao::Competencia)
                if (const QString ausente = l.referencias().ausente(arquivo, linha); !ausente.isEmpty())
                    throw RegistroRecusado(ausente.toStdString());
            try {
                gravada = l.inserir(tabela, linha, casarPor, r.depois);
            } catch (const ReferenciaAusente& e) {
                // A missing reference is forgiven only where the rule allows it. The row is then
                // logged and passed over without counting as left out, without using up a code and
                // without turning the answer false.
                if (!r.referenciaForaDoConjunto)
                    throw;
                l.log(l.onde(QString::fromUtf8(e.what()) +
                             u"; linha não importada: o conjunto não traz esse registro"_s));
                continue;
            }
            motivo = l.ultimaRecusa();
            // When no key was looked up, the database's refusal is the only sign that the row was
            // a duplicate and not faulty in some other way.
            repetida = l.ultimaRecusaRepetida();
            // A tested file's new key that the database refuses ends the reader.
            if (!gravada && r.guarda == Guarda::Testado)
                throw FalhaLeituraImportacao(motivo.toStdString(), kLinhaImportacaoRecusada);
        } else if (r.guarda == Guarda::Existente) {
            // Under this guard a key already there is expected, so the row passes without a log
            // line or a count.
            continue;
        } else if (r.descartarExistente) {
            // The drop is logged but ends here: no count of rows left out, no effect on the
            // answer, whatever the guard.
            if (r.recusa)
                l.log(r.recusa(linha));
            l.log(l.onde(jaCadastradaEm(linha)));
            continue;
        } else {
            // For a file that does not carry its whole table, a key stored by an earlier row of
            // the same file also counts as already registered. For a whole-table file only the
            // keys in alheias do; the others are repeats inside the file.
            repetida = !r.tabelaInteira || alheias.contains(k);
            motivo = repetida ? jaCadastradaEm(linha) : u"a chave (%1) se repete no arquivo"_s.arg(chave.join(u", "));
        }
        if (gravada) {
            ++proximo;
            l.contarGravada();
            // The key joins the set at once, so a later row of the file with the same key is
            // refused. For a whole-table file the set also tells excluirAusentes which keys to
            // keep: with 3 outside the scope and 4 just stored, it receives 3 and 4.
            if (!chave.isEmpty())
                chaves.insert(k);
            continue;
        }
        if (r.recusa)
            l.log(r.recusa(linha));
        l.log(l.onde(motivo));
        // A row already registered keeps its file's rule; any other row the
        // rule skipped is a row of the file the database does not hold.
        if (!(repetida && repetidaJaCadastrada(arquivo)))
            l.deixarDeFora(arquivo);
        // Adiado marks the whole run to be undone, while Parcial only makes the reader answer
        // false; both record the file as refused.
        if (r.guarda == Guarda::Adiado)
            l.marcarDesfazer();
        if (r.guarda == Guarda::Adiado || r.guarda == Guarda::Parcial) {
            aceito = false;
            l.recusarArquivo();
        }
    }
    // The loop is over, so what follows must not be reported under the last row's number.
    l.naLinha(0);
    // The rows the file no longer carries were deleted where it was written.
    if (r.tabelaInteira)
        l.excluirAusentes(tabela, chave, chaves, r.escopo, r.escopoParametros);
    return aceito;
}

// Swaps the group digit in the text the field has in the file, as formatarCampoIntercambio writes
// it, then stores the result as an integer or as text, whichever the value was. The group must be
// a single digit, since it is turned into a character by adding it to '0'. A null value, or a
// column that is not among the file's fields, leaves the row as it was.
void moverParaGrupo(const LeituraImportacao& l, LinhaImportada& linha, QStringView arquivo, const QString& coluna,
                    int k)
{
    const db::Value valor = valorImportado(linha, coluna);
    if (valor.isNull())
        return;
    for (const CampoIntercambio& campo : tabelaIntercambio(arquivo).campos) {
        if (coluna != QLatin1StringView(campo.nome))
            continue;
        const QString texto =
            substituirDigitoGrupo(formatarCampoIntercambio(valor, campo), QChar(u'0' + l.parametros().grupo), k);
        if (valor.type() == db::Value::Type::Integer)
            definirImportado(linha, coluna, texto.toLongLong());
        else
            definirImportado(linha, coluna, texto);
        return;
    }
}

// Restos a pagar numbers are moved as whole numbers by numeroRestosIncorporado, not digit by digit
// in their text as in moverParaGrupo. Null stays null.
void moverRestosParaGrupo(const LeituraImportacao& l, LinhaImportada& linha, const QString& coluna)
{
    const db::Value valor = valorImportado(linha, coluna);
    if (!valor.isNull())
        definirImportado(linha, coluna, numeroRestosIncorporado(valor.asInteger(), l.parametros().grupo));
}

// Every column asked for keeps its place, even when the row lacks it, so the number of separators
// is constant. Values are not trimmed here, unlike in chaveImportada.
QString juntarImportado(const LinhaImportada& linha, std::initializer_list<QStringView> colunas, QStringView sep)
{
    QStringList partes;
    for (const QStringView c : colunas)
        partes << textoImportado(linha, c);
    return partes.join(sep);
}

std::function<QString(const LinhaImportada&)> jaCadastrada(const QString& rotulo, const QStringList& colunas,
                                                           const QString& separador)
{
    // Captured by copy because the function returned outlives the arguments it was made from;
    // references would be left dangling. With the label Lei and a NUMERO of 10 it yields "Lei (10)
    // já cadastrada no sistema."
    return [rotulo, colunas, separador](const LinhaImportada& x) {
        QStringList partes;
        for (const QString& c : colunas)
            partes << textoImportado(x, c);
        return rotulo + u" ("_s + partes.join(separador) + u") já cadastrada no sistema."_s;
    };
}

void ajustarNotaFiscal(LinhaImportada& linha)
{
    // Without an invoice date the number and the series are cleared too, even if the file filled
    // them. As definirImportado appends missing columns, the row then carries both as null.
    if (valorImportado(linha, u"DATANF").isNull()) {
        definirImportado(linha, u"NUMERONF"_s, db::Value::null());
        definirImportado(linha, u"SERIENF"_s, db::Value::null());
    }
    // Judged apart from the date: an amount of 50,00 stays even when DATANF is null, while a zero
    // amount becomes null, so that "no value" has one form in the table.
    const db::Value nota = valorImportado(linha, u"VALOR_NF");
    if (!nota.isNull() && nota.asCurrency() == Currency())
        definirImportado(linha, u"VALOR_NF"_s, db::Value::null());
}

} // namespace tavrin::intercambio::leitura
