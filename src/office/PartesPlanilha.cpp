#include "office/PartesPlanilha.h"

#include <string_view>
#include <utility>

namespace tavrin::office::detalhe {

namespace {

// "/xl/worksheets/sheet1.xml" or "worksheets/sheet1.xml" beside the part,
// with "." and ".." taken out: one part has one name whatever spelling
// names it.
std::string resolve(const std::string& base, const std::string& target)
{
    std::string caminho;
    if (target.empty() || target[0] != '/') {
        const auto barra = base.rfind('/');
        caminho = barra == std::string::npos ? std::string() : base.substr(0, barra + 1);
    }
    caminho += target;
    std::vector<std::string_view> partes;
    for (std::string_view resto(caminho); !resto.empty();) {
        const auto barra = resto.find('/');
        const std::string_view p = resto.substr(0, barra);
        resto = barra == std::string_view::npos ? std::string_view() : resto.substr(barra + 1);
        if (p == "..") {
            if (!partes.empty())
                partes.pop_back();
        } else if (!p.empty() && p != ".") {
            partes.push_back(p);
        }
    }
    std::string out;
    for (const std::string_view p : partes) {
        if (!out.empty())
            out += '/';
        out += p;
    }
    return out;
}

class LeitorRelacoes : public Leitor {
public:
    LeitorRelacoes(Leitura& l, const std::string& parte, const std::string& dono) : l_(l), parte_(parte), dono_(dono) {}
    void inicio(int profundidade, std::string_view nome, const char** atributos) override
    {
        if (profundidade == 1)
            raiz_ = nome == "Relationships";
        if (profundidade != 2 || !raiz_ || nome != "Relationship")
            return;
        const auto valor = [&](const char* a) {
            const char* v = atributo(atributos, a);
            return std::string(v ? v : "");
        };
        Relacao r{valor("Id"), resolve(dono_, valor("Target")), valor("Type")};
        l_.contarCelulas(1, parte_);
        l_.memoria.mais(sizeof(Relacao) + r.id.size() + r.alvo.size() + r.tipo.size());
        relacoes.push_back(std::move(r));
    }
    void fim(int, std::string_view) override {}

    std::vector<Relacao> relacoes;

private:
    Leitura& l_;
    const std::string parte_, dono_;
    bool raiz_ = false;
};

} // namespace

std::vector<Relacao> lerRelacoes(zip_t* z, const std::string& parte, Leitura& l)
{
    const auto barra = parte.rfind('/');
    const std::string dir = barra == std::string::npos ? std::string() : parte.substr(0, barra + 1);
    const std::string arquivo = barra == std::string::npos ? parte : parte.substr(barra + 1);
    const std::string nome = dir + "_rels/" + arquivo + ".rels";
    LeitorRelacoes leitor(l, nome, parte);
    lerParte(z, nome, leitor, l, false);
    return std::move(leitor.relacoes);
}

namespace {

class LeitorPastaTrabalho : public Leitor {
public:
    LeitorPastaTrabalho(Leitura& l, const std::string& parte) : l_(l), parte_(parte) {}
    void inicio(int profundidade, std::string_view nome, const char** atributos) override
    {
        caminho_.resize(std::size_t(profundidade - 1));
        caminho_.push_back(std::string(nome));
        if (profundidade != 3 || caminho_[0] != "workbook" || caminho_[1] != "sheets" || nome != "sheet")
            return;
        FolhaDeclarada f;
        const char* n = atributo(atributos, "name");
        f.nome = QString::fromUtf8(n ? n : "");
        for (const char** a = atributos; a && *a; a += 2)
            if (std::string_view(a[0]).size() >= 3 && std::string_view(a[0]).ends_with(":id"))
                f.rid = a[1];
        l_.contarCelulas(1, parte_);
        l_.memoria.mais(sizeof(FolhaDeclarada) + std::size_t(f.nome.size()) * 2 + f.rid.size());
        folhas.push_back(std::move(f));
    }
    void fim(int, std::string_view) override {}

    std::vector<FolhaDeclarada> folhas;

private:
    Leitura& l_;
    const std::string parte_;
    std::vector<std::string> caminho_;
};

} // namespace

std::vector<FolhaDeclarada> lerFolhasDeclaradas(zip_t* z, const std::string& parte, Leitura& l)
{
    LeitorPastaTrabalho leitor(l, parte);
    lerParte(z, parte, leitor, l);
    return std::move(leitor.folhas);
}

namespace {

class LeitorTextosCompartilhados : public Leitor {
public:
    LeitorTextosCompartilhados(Leitura& l, const std::string& parte, Textos& textos)
        : l_(l), parte_(parte), textos_(textos)
    {}
    void inicio(int profundidade, std::string_view nome, const char**) override
    {
        if (profundidade == 1)
            raiz_ = nome == "sst";
        else if (profundidade == 2 && raiz_ && nome == "si") {
            emTexto_ = true;
            rico_.reiniciar();
            textos_.abrir();
        } else if (emTexto_)
            rico_.inicio(nome);
    }
    void fim(int profundidade, std::string_view) override
    {
        if (!emTexto_)
            return;
        if (profundidade == 2) {
            emTexto_ = false;
            l_.contarCelulas(1, parte_);
            textos_.fechar(l_.memoria);
        } else
            rico_.fim();
    }
    void texto(std::string_view s) override
    {
        if (emTexto_ && rico_.coletando())
            textos_.acrescentar(s, l_.memoria);
    }

private:
    Leitura& l_;
    const std::string parte_;
    Textos& textos_;
    TextoRico rico_;
    bool raiz_ = false, emTexto_ = false;
};

} // namespace

void lerTextosCompartilhados(zip_t* z, const std::string& parte, Leitura& l, Textos& textos)
{
    LeitorTextosCompartilhados leitor(l, parte, textos);
    lerParte(z, parte, leitor, l);
}

} // namespace tavrin::office::detalhe
