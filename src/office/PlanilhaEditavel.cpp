#include "office/PlanilhaEditavel.h"

#include "office/FormulasPlanilha.h"
#include "office/LeituraPartes.h"
#include "office/PartesPlanilha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <deque>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>
#include <zip.h>

namespace tavrin::office {

using detalhe::falhar;

namespace {

constexpr unsigned kAnalise = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

struct FecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FecharZip>;

// An element's name without its namespace prefix.
std::string_view local(const pugi::xml_node& n)
{
    const std::string_view nome = n.name();
    const auto dois = nome.find(':');
    return dois == std::string_view::npos ? nome : nome.substr(dois + 1);
}

std::string prefixo(const pugi::xml_node& n)
{
    const std::string_view nome = n.name();
    const auto dois = nome.find(':');
    return dois == std::string_view::npos ? std::string() : std::string(nome.substr(0, dois + 1));
}

pugi::xml_node filho(const pugi::xml_node& n, std::string_view nome)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local(c) == nome)
            return c;
    return {};
}

struct Xml {
    pugi::xml_document doc;
    bool modificado = false;
};

std::string serializar(const pugi::xml_document& doc)
{
    struct Escritor : pugi::xml_writer {
        std::string out;
        void write(const void* dados, size_t n) override { out.append(static_cast<const char*>(dados), n); }
    } e;
    // The declaration the part had is written back as it was read.
    doc.save(e, "", pugi::format_raw | pugi::format_no_declaration);
    return e.out;
}

struct Folha {
    QString nome;
    std::string parte;
    int sheetId = 0;
    Xml* xml = nullptr; // once loaded
    pugi::xml_node dados;
    std::map<int, pugi::xml_node> linhas;
};

int numeroLinha(const pugi::xml_node& row, int anterior)
{
    const pugi::xml_attribute r = row.attribute("r");
    return r ? r.as_int() : anterior + 1;
}

} // namespace

struct PlanilhaEditavel::Dados {
    QString caminho;
    Zip zip;
    std::vector<std::string> entradas;
    std::string partePasta, parteCadeia;
    std::map<std::string, std::unique_ptr<Xml>> partes; // parts read as XML, by name
    std::set<std::string> removidas;
    std::deque<Folha> folhas;
    std::set<std::pair<int, std::string>> formulasRemovidas; // (sheetId, "B12")
    std::set<std::tuple<QString, int, int>> semValor;        // formulas the last recalculation could not compute

    std::string bytes(const std::string& nome)
    {
        zip_stat_t st;
        if (zip_stat(zip.get(), nome.c_str(), 0, &st) != 0)
            falhar(QStringLiteral("Planilha inválida: parte \"%1\" ausente.").arg(QString::fromStdString(nome)));
        if (st.size > kOrcamentoBytesPlanilha)
            falhar(kMsgPlanilhaGrandeDemais.arg(QFileInfo(caminho).fileName(), QString::fromStdString(nome)));
        std::string out(st.size, '\0');
        zip_file_t* f = zip_fopen(zip.get(), nome.c_str(), 0);
        const zip_int64_t lidos = f ? zip_fread(f, out.data(), st.size) : -1;
        if (f)
            zip_fclose(f);
        if (lidos != zip_int64_t(st.size))
            falhar(QStringLiteral("Planilha inválida: parte \"%1\" ilegível.").arg(QString::fromStdString(nome)));
        return out;
    }

    Xml& xml(const std::string& nome)
    {
        std::unique_ptr<Xml>& x = partes[nome];
        if (!x) {
            auto novo = std::make_unique<Xml>();
            const std::string b = bytes(nome);
            if (!novo->doc.load_buffer(b.data(), b.size(), kAnalise))
                falhar(QStringLiteral("Planilha inválida: parte \"%1\" não é XML.").arg(QString::fromStdString(nome)));
            x = std::move(novo);
        }
        return *x;
    }

    Folha& folha(const QString& nome)
    {
        for (Folha& f : folhas)
            if (f.nome == nome) {
                carregar(f);
                return f;
            }
        falhar(kMsgFolhaAusente.arg(nome));
    }

    Folha* achar(const QString& nome)
    {
        for (Folha& f : folhas)
            if (f.nome == nome) {
                carregar(f);
                return &f;
            }
        return nullptr;
    }

    // Reads the sheet part once and numbers every row and cell explicitly,
    // so that rows and cells added later fall in their place.
    void carregar(Folha& f)
    {
        if (f.xml)
            return;
        f.xml = &xml(f.parte);
        f.dados = filho(f.xml->doc.document_element(), "sheetData");
        if (!f.dados)
            falhar(QStringLiteral("Planilha inválida: folha \"%1\" sem dados.").arg(f.nome));
        int anterior = 0;
        for (pugi::xml_node row = f.dados.first_child(); row; row = row.next_sibling()) {
            if (local(row) != "row")
                continue;
            anterior = numeroLinha(row, anterior);
            if (!row.attribute("r"))
                row.append_attribute("r") = anterior;
            f.linhas[anterior] = row;
            int coluna = 0;
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
                if (local(c) != "c")
                    continue;
                if (const pugi::xml_attribute r = c.attribute("r"))
                    coluna = parseCellReference(QString::fromUtf8(r.value())).second;
                else
                    c.append_attribute("r") =
                        (columnLetters(++coluna) + QString::number(anterior)).toUtf8().constData();
            }
        }
    }

    pugi::xml_node celula(Folha& f, int linha, int coluna, bool criar)
    {
        const std::string pre = prefixo(f.dados);
        auto it = f.linhas.lower_bound(linha);
        pugi::xml_node row;
        if (it != f.linhas.end() && it->first == linha) {
            row = it->second;
        } else {
            if (!criar)
                return {};
            row = it == f.linhas.end() ? f.dados.append_child((pre + "row").c_str())
                                       : f.dados.insert_child_before((pre + "row").c_str(), it->second);
            row.append_attribute("r") = linha;
            f.linhas[linha] = row;
        }
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (local(c) != "c")
                continue;
            const int col = parseCellReference(QString::fromUtf8(c.attribute("r").value())).second;
            if (col == coluna)
                return c;
            if (col > coluna) {
                if (!criar)
                    return {};
                row.remove_attribute("spans");
                return novaCelula(row.insert_child_before((pre + "c").c_str(), c), linha, coluna);
            }
        }
        if (!criar)
            return {};
        // The row's column span is only a hint: dropped rather than left wrong.
        row.remove_attribute("spans");
        // Cells stand before the row's extension list, if it has one.
        const pugi::xml_node ext = filho(row, "extLst");
        return novaCelula(ext ? row.insert_child_before((pre + "c").c_str(), ext)
                              : row.append_child((pre + "c").c_str()),
                          linha, coluna);
    }

    static pugi::xml_node novaCelula(pugi::xml_node c, int linha, int coluna)
    {
        c.append_attribute("r") = (columnLetters(coluna) + QString::number(linha)).toUtf8().constData();
        return c;
    }

    // The cells of one shared formula become plain formulas of their own, so
    // that removing the cell that holds the text breaks none of the others.
    void desfazerCompartilhada(Folha& f, const pugi::xml_attribute& si)
    {
        const std::string grupo = si.value();
        pugi::xml_node mestre;
        std::vector<pugi::xml_node> celulas;
        for (const auto& [_, row] : f.linhas)
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
                const pugi::xml_node fo = filho(c, "f");
                if (fo && std::string_view(fo.attribute("t").value()) == "shared" &&
                    grupo == fo.attribute("si").value()) {
                    celulas.push_back(c);
                    if (fo.attribute("ref"))
                        mestre = c;
                }
            }
        if (!mestre)
            return;
        const auto [l0, c0] = parseCellReference(QString::fromUtf8(mestre.attribute("r").value()));
        const QString texto = QString::fromUtf8(filho(mestre, "f").text().get());
        for (pugi::xml_node c : celulas) {
            pugi::xml_node fo = filho(c, "f");
            const auto [l, col] = parseCellReference(QString::fromUtf8(c.attribute("r").value()));
            fo.remove_attribute("t");
            fo.remove_attribute("si");
            fo.remove_attribute("ref");
            fo.text().set(deslocarFormula(texto, l - l0, col - c0).toUtf8().constData());
        }
    }

    // The formula of a cell as text, a shared formula's included.
    std::optional<QString> formula(Folha& f, const pugi::xml_node& c)
    {
        const pugi::xml_node fo = filho(c, "f");
        if (!fo)
            return std::nullopt;
        const std::string_view tipo = fo.attribute("t").value();
        if (tipo != "shared" || fo.attribute("ref"))
            return QString::fromUtf8(fo.text().get());
        const std::string grupo = fo.attribute("si").value();
        for (const auto& [linha, row] : f.linhas)
            for (pugi::xml_node m = row.first_child(); m; m = m.next_sibling()) {
                const pugi::xml_node mf = filho(m, "f");
                if (mf && mf.attribute("ref") && grupo == mf.attribute("si").value()) {
                    const auto [l0, c0] = parseCellReference(QString::fromUtf8(m.attribute("r").value()));
                    const auto [l, col] = parseCellReference(QString::fromUtf8(c.attribute("r").value()));
                    return deslocarFormula(QString::fromUtf8(mf.text().get()), l - l0, col - c0);
                }
            }
        return QString();
    }

    void gravarValor(pugi::xml_node c, Currency valor)
    {
        c.remove_attribute("t");
        for (const char* nome : {"v", "is"})
            while (pugi::xml_node n = filho(c, nome))
                c.remove_child(n);
        const std::string pre = prefixo(c);
        const pugi::xml_node ext = filho(c, "extLst");
        pugi::xml_node v = ext ? c.insert_child_before((pre + "v").c_str(), ext) : c.append_child((pre + "v").c_str());
        v.text().set(textoDoNumero(valor).toUtf8().constData());
    }

    ValorCelula valor(const pugi::xml_node& c) const;
    void removerDaCadeia();
    void salvar(const std::function<void(const QString&)>& antesDeSubstituir);
};

ValorCelula PlanilhaEditavel::Dados::valor(const pugi::xml_node& c) const
{
    ValorCelula out;
    if (!c)
        return out;
    const std::string_view tipo = c.attribute("t").value();
    const pugi::xml_node v = filho(c, "v");
    if (tipo == "s" || tipo == "str" || tipo == "inlineStr") {
        out.tipo = ValorCelula::Tipo::Texto;
    } else if (tipo == "e") {
        out.tipo = ValorCelula::Tipo::Erro;
        out.motivo = QStringLiteral("célula com erro %1").arg(QString::fromUtf8(v.text().get()));
    } else if (v) {
        const auto n = numeroDaCelula(QString::fromUtf8(v.text().get()));
        out.tipo = n ? ValorCelula::Tipo::Numero : ValorCelula::Tipo::Texto;
        out.numero = n.value_or(Currency());
    }
    return out;
}

PlanilhaEditavel::PlanilhaEditavel(std::unique_ptr<Dados> d) : d_(std::move(d))
{}
PlanilhaEditavel::~PlanilhaEditavel() = default;
PlanilhaEditavel::PlanilhaEditavel(PlanilhaEditavel&&) noexcept = default;
PlanilhaEditavel& PlanilhaEditavel::operator=(PlanilhaEditavel&&) noexcept = default;

PlanilhaEditavel PlanilhaEditavel::abrir(const QString& caminho)
{
    auto d = std::make_unique<Dados>();
    d->caminho = caminho;
    if (!QFileInfo(caminho).isFile())
        falhar(QStringLiteral("Arquivo não encontrado: %1").arg(caminho));
    int erro = 0;
    d->zip.reset(zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    if (!d->zip)
        falhar(QStringLiteral("O arquivo %1 não é uma planilha Excel (.xlsx) válida.").arg(caminho));
    const zip_int64_t n = zip_get_num_entries(d->zip.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        d->entradas.emplace_back(zip_get_name(d->zip.get(), zip_uint64_t(i), 0));

    detalhe::Leitura l;
    l.arquivo = QFileInfo(caminho).fileName();
    d->partePasta = "xl/workbook.xml";
    for (const detalhe::Relacao& r : detalhe::lerRelacoes(d->zip.get(), "", l))
        if (r.tipo.ends_with("/officeDocument"))
            d->partePasta = r.alvo;
    std::map<std::string, std::string> alvos;
    for (const detalhe::Relacao& r : detalhe::lerRelacoes(d->zip.get(), d->partePasta, l)) {
        alvos[r.id] = r.alvo;
        if (r.tipo.ends_with("/calcChain"))
            d->parteCadeia = r.alvo;
    }
    const pugi::xml_node pasta = d->xml(d->partePasta).doc.document_element();
    for (pugi::xml_node s = filho(filho(pasta, "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (local(s) != "sheet")
            continue;
        Folha f;
        f.nome = QString::fromUtf8(s.attribute("name").value());
        f.sheetId = s.attribute("sheetId").as_int();
        for (const pugi::xml_attribute a : s.attributes()) {
            const std::string_view nome = a.name();
            if (nome.ends_with(":id") && alvos.count(a.value()))
                f.parte = alvos[a.value()];
        }
        if (!f.parte.empty())
            d->folhas.push_back(std::move(f));
    }
    if (d->folhas.empty())
        falhar(QStringLiteral("Planilha inválida: nenhuma folha encontrada."));
    return PlanilhaEditavel(std::move(d));
}

QStringList PlanilhaEditavel::folhas() const
{
    QStringList out;
    for (const Folha& f : d_->folhas)
        out << f.nome;
    return out;
}

void PlanilhaEditavel::escreverNumero(const QString& folha, int linha, int coluna, Currency valor)
{
    Folha& f = d_->folha(folha);
    pugi::xml_node c = d_->celula(f, linha, coluna, true);
    if (const pugi::xml_node fo = filho(c, "f")) {
        if (std::string_view(fo.attribute("t").value()) == "shared")
            d_->desfazerCompartilhada(f, fo.attribute("si"));
        c.remove_child(filho(c, "f"));
        d_->formulasRemovidas.insert({f.sheetId, c.attribute("r").value()});
    }
    d_->gravarValor(c, valor);
    d_->semValor.erase({folha, linha, coluna});
    f.xml->modificado = true;
}

std::optional<Currency> PlanilhaEditavel::lerNumero(const QString& folha, int linha, int coluna)
{
    Folha& f = d_->folha(folha);
    if (d_->semValor.count({folha, linha, coluna}))
        return std::nullopt;
    const ValorCelula v = d_->valor(d_->celula(f, linha, coluna, false));
    if (v.tipo != ValorCelula::Tipo::Numero)
        return std::nullopt;
    return v.numero;
}

QStringList PlanilhaEditavel::recalcular(const QStringList& folhasRecalculadas)
{
    enum class Estado { Calculando, Pronta };
    struct Calculo {
        Estado estado;
        ValorCelula valor;
    };
    std::map<std::tuple<QString, int, int>, Calculo> calculadas;
    QStringList erros;
    d_->semValor.clear();

    std::function<ValorCelula(const QString&, int, int)> buscar = [&](const QString& nome, int linha, int coluna) {
        Folha* f = d_->achar(nome);
        if (!f) {
            ValorCelula e;
            e.tipo = ValorCelula::Tipo::Erro;
            e.motivo = QStringLiteral("folha inexistente \"%1\"").arg(nome);
            return e;
        }
        pugi::xml_node c = d_->celula(*f, linha, coluna, false);
        const auto texto = c ? d_->formula(*f, c) : std::nullopt;
        if (!texto || !folhasRecalculadas.contains(nome))
            return d_->valor(c);
        const auto chave = std::make_tuple(nome, linha, coluna);
        if (const auto it = calculadas.find(chave); it != calculadas.end()) {
            if (it->second.estado == Estado::Pronta)
                return it->second.valor;
            ValorCelula e;
            e.tipo = ValorCelula::Tipo::Erro;
            e.motivo = QStringLiteral("referência circular");
            return e;
        }
        calculadas[chave] = {Estado::Calculando, {}};
        ValorCelula v;
        const std::string_view tipo = filho(c, "f").attribute("t").value();
        try {
            if (tipo == "array" || tipo == "dataTable")
                throw XlsxError(QStringLiteral("fórmula de matriz não suportada").toStdString());
            v.numero = avaliarFormula(*texto, nome, buscar);
            v.tipo = ValorCelula::Tipo::Numero;
            d_->gravarValor(c, v.numero);
            f->xml->modificado = true;
        } catch (const XlsxError& e) {
            v.tipo = ValorCelula::Tipo::Erro;
            v.motivo = QStringLiteral("depende de '%1'!%2%3").arg(nome, columnLetters(coluna)).arg(linha);
            d_->semValor.insert(chave);
            erros << QStringLiteral("'%1'!%2%3: %4")
                         .arg(nome, columnLetters(coluna))
                         .arg(linha)
                         .arg(QString::fromUtf8(e.what()));
        }
        calculadas[chave] = {Estado::Pronta, v};
        return v;
    };

    for (const QString& nome : folhasRecalculadas) {
        Folha* f = d_->achar(nome);
        if (!f)
            continue;
        for (const auto& [linha, row] : f->linhas)
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling())
                if (local(c) == "c" && filho(c, "f")) {
                    const auto [l, col] = parseCellReference(QString::fromUtf8(c.attribute("r").value()));
                    buscar(nome, l, col);
                }
    }

    // Excel computes every formula again when it opens the workbook, the
    // ones this reader could not among them.
    Xml& pasta = d_->xml(d_->partePasta);
    pugi::xml_node raiz = pasta.doc.document_element();
    pugi::xml_node calc = filho(raiz, "calcPr");
    if (!calc) {
        // calcPr follows these elements of the workbook part, in this order.
        pugi::xml_node depois;
        for (const char* antes : {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews",
                                  "sheets", "functionGroups", "externalReferences", "definedNames"})
            if (const pugi::xml_node n = filho(raiz, antes))
                depois = n;
        const std::string nome = prefixo(raiz) + "calcPr";
        calc = depois ? raiz.insert_child_after(nome.c_str(), depois) : raiz.prepend_child(nome.c_str());
    }
    if (!calc.attribute("fullCalcOnLoad"))
        calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";
    pasta.modificado = true;
    return erros;
}

// Takes the removed formulas out of the calculation chain; a chain left
// empty goes away with its relationship and content type.
void PlanilhaEditavel::Dados::removerDaCadeia()
{
    if (formulasRemovidas.empty() || parteCadeia.empty())
        return;
    Xml& cadeia = xml(parteCadeia);
    pugi::xml_node raiz = cadeia.doc.document_element();
    int folhaAtual = 0;
    std::vector<pugi::xml_node> fora;
    for (pugi::xml_node c = raiz.first_child(); c; c = c.next_sibling()) {
        if (local(c) != "c")
            continue;
        // An entry without i belongs to the sheet of the entry before it:
        // every entry kept names its sheet, so removals change no other's.
        if (const pugi::xml_attribute i = c.attribute("i"))
            folhaAtual = i.as_int();
        else
            c.append_attribute("i") = folhaAtual;
        if (formulasRemovidas.count({folhaAtual, c.attribute("r").value()}))
            fora.push_back(c);
    }
    if (fora.empty())
        return;
    for (const pugi::xml_node& c : fora)
        raiz.remove_child(c);
    cadeia.modificado = true;
    if (filho(raiz, "c"))
        return;
    removidas.insert(parteCadeia);
    const std::string rels = [&] {
        const auto barra = partePasta.rfind('/');
        return partePasta.substr(0, barra + 1) + "_rels/" + partePasta.substr(barra + 1) + ".rels";
    }();
    Xml& relacoes = xml(rels);
    pugi::xml_node rr = relacoes.doc.document_element();
    for (pugi::xml_node r = rr.first_child(); r; r = r.next_sibling())
        if (std::string_view(r.attribute("Type").value()).ends_with("/calcChain")) {
            rr.remove_child(r);
            break;
        }
    relacoes.modificado = true;
    Xml& tipos = xml("[Content_Types].xml");
    pugi::xml_node tr = tipos.doc.document_element();
    for (pugi::xml_node o = tr.first_child(); o; o = o.next_sibling())
        if (std::string_view(o.attribute("PartName").value()) == "/" + parteCadeia) {
            tr.remove_child(o);
            break;
        }
    tipos.modificado = true;
}

void PlanilhaEditavel::Dados::salvar(const std::function<void(const QString&)>& antesDeSubstituir)
{
    removerDaCadeia();
    const QFileInfo info(caminho);
    // A workbook its owner made read-only is not replaced behind their back.
    if (!info.isWritable())
        falhar(QStringLiteral("A planilha %1 não pode ser alterada (somente leitura).").arg(caminho));
    QTemporaryFile temporario(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".XXXXXX.tmp"));
    if (!temporario.open())
        falhar(QStringLiteral("Não foi possível criar o arquivo temporário em %1.").arg(info.absolutePath()));
    temporario.close();
    const QString nomeTemporario = temporario.fileName();
    int erro = 0;
    Zip novo(zip_open(QFile::encodeName(nomeTemporario).constData(), ZIP_TRUNCATE, &erro));
    if (!novo)
        falhar(QStringLiteral("Não foi possível gravar %1.").arg(nomeTemporario));
    std::deque<std::string> conteudos; // kept until the archive is closed
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        const std::string& nome = entradas[i];
        if (removidas.count(nome))
            continue;
        zip_source_t* fonte = nullptr;
        const auto it = partes.find(nome);
        if (it != partes.end() && it->second->modificado) {
            conteudos.push_back(serializar(it->second->doc));
            fonte = zip_source_buffer(novo.get(), conteudos.back().data(), conteudos.back().size(), 0);
        } else {
            // Copied as stored, compressed bytes and all.
            fonte = zip_source_zip(novo.get(), zip.get(), i, 0, 0, -1);
        }
        if (!fonte || zip_file_add(novo.get(), nome.c_str(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
            if (fonte)
                zip_source_free(fonte);
            falhar(QStringLiteral("Não foi possível gravar a parte \"%1\" da planilha.")
                       .arg(QString::fromStdString(nome)));
        }
    }
    if (zip_close(novo.get()) != 0)
        falhar(
            QStringLiteral("Não foi possível gravar a planilha: %1").arg(QString::fromUtf8(zip_strerror(novo.get()))));
    novo.release();
    // The new file takes the place of the old one with its permissions.
    QFile::setPermissions(nomeTemporario, QFile::permissions(caminho));
    if (antesDeSubstituir)
        antesDeSubstituir(nomeTemporario);
    if (std::rename(QFile::encodeName(nomeTemporario).constData(), QFile::encodeName(caminho).constData()) != 0)
        falhar(QStringLiteral("Não foi possível substituir a planilha %1.").arg(caminho));
    temporario.setAutoRemove(false);
}

void PlanilhaEditavel::salvar(const std::function<void(const QString& temporario)>& antesDeSubstituir)
{
    d_->salvar(antesDeSubstituir);
}

} // namespace tavrin::office
